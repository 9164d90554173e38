/*
 * Turns raw device state into the few questions gadgets ask each frame, combining keyboard, mouse
 * and joystick with a null check before each device is read.
 */
#include "engine/ui/gadget/GadgetInput.h"

#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "platform/input/ScanCode.h"

namespace engine::gadgetinput {

namespace dik = platform::dik;

bool ClickPressed()
{
    return KeyPressed(dik::kReturn) || (TheJoystick && TheJoystick->WasPressed(0))
        || (TheMouse && TheMouse->WasPressed(0));
}

bool DragHeld()
{
    return (TheMouse && TheMouse->IsDown(0)) || (TheJoystick && TheJoystick->WasPressed(0));
}

bool KeyPressed(std::uint32_t key)
{
    return TheKeyboard && TheKeyboard->WasPressed(key);
}

bool KeyDown(std::uint32_t key)
{
    return TheKeyboard && TheKeyboard->IsDown(key);
}

bool ControlHeld()
{
    return KeyDown(dik::kLControl) || KeyDown(dik::kRControl);
}

bool ShiftHeld()
{
    return KeyDown(dik::kLShift) || KeyDown(dik::kRShift);
}

bool TabPressed(bool& backwards)
{
    if (!KeyPressed(dik::kTab))
        return false;
    // Control is read as held, not newly pressed, since it normally goes down before Tab. The
    // argument is left untouched when Tab was not pressed, so callers initialise it.
    backwards = ControlHeld();
    return true;
}

} // namespace engine::gadgetinput
