/*
 * Defines the application's input object pointers, null until start-up fills them, and registers
 * them by name during static initialization; the chain ends at the first registration that returns
 * false.
 */
#include "engine/input/InputGlobals.h"

#include "engine/core/GlobalState.h"

namespace engine {

InputMgr* TheInputMgr = nullptr;
Keyboard* TheKeyboard = nullptr;
Mouse* TheMouse = nullptr;
Joystick* TheJoystick = nullptr;

namespace {
[[maybe_unused]] const bool kInputGlobalsRegistered = globals::RegisterValue("TheInputMgr", TheInputMgr)
    && globals::RegisterValue("TheKeyboard", TheKeyboard) && globals::RegisterValue("TheMouse", TheMouse)
    && globals::RegisterValue("TheJoystick", TheJoystick);
} // namespace

} // namespace engine
