#pragma once

namespace engine {

// The application's input objects in their start-up order: the input manager, then the mouse,
// then the keyboard, each activated and kept in its global, then the first joystick when one is
// attached. The set-up failures end the program through their stop boxes.
void CreateInputDevices();
// Deactivates and deletes them, the manager first, then the joystick, the mouse and the keyboard,
// and clears their globals.
void DeleteInputDevices();

} // namespace engine
