#pragma once

namespace engine {

class InputMgr;
class Joystick;
class Keyboard;
class Mouse;

// The application's input objects, set at start-up and cleared at teardown; TheJoystick is null
// when no joystick is attached. Devices reach the input manager through TheInputMgr.
extern InputMgr* TheInputMgr;
extern Keyboard* TheKeyboard;
extern Mouse* TheMouse;
extern Joystick* TheJoystick;

} // namespace engine
