#include "engine/input/InputGlobals.h"

namespace engine {

InputMgr* TheInputMgr = nullptr;
Keyboard* TheKeyboard = nullptr;
Mouse* TheMouse = nullptr;
Joystick* TheJoystick = nullptr;

} // namespace engine
