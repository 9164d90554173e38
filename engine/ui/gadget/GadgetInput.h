#pragma once

#include <cstdint>

namespace engine::gadgetinput {

// What the gadgets read of the keyboard, the mouse and the first joystick; each device counts
// only when it exists.

// Return, mouse button 0 or joystick button 0 pressed this frame.
bool ClickPressed();
// Mouse button 0 held, or joystick button 0 pressed this frame: a drag or an arrow hold goes on.
bool DragHeld();
bool KeyPressed(std::uint32_t key);
bool KeyDown(std::uint32_t key);
bool ControlHeld();
bool ShiftHeld();
// Tab pressed: true, with `backwards` set when Ctrl is held.
bool TabPressed(bool& backwards);

} // namespace engine::gadgetinput
