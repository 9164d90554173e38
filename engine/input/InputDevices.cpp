/*
 * Creates the application's input devices and tears them down again through the shared globals.
 * The manager has to be active before the others, which create or receive their devices through
 * it.
 */
#include "engine/input/InputDevices.h"

#include "engine/input/InputGlobals.h"
#include "engine/input/InputMgr.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

namespace engine {
namespace {

template <typename T> void Delete(T*& device)
{
    // A device that was never created, such as an absent joystick, is skipped.
    if (!device)
        return;
    device->Deactivate(); // leaves DeviceList before it is freed
    delete device;
    device = nullptr;
}

} // namespace

void CreateInputDevices()
{
    TheInputMgr = new InputMgr();
    TheInputMgr->Activate();
    TheMouse = new Mouse();
    TheMouse->Activate();
    TheKeyboard = new Keyboard();
    TheKeyboard->Activate();
    TheJoystick = TheInputMgr->CreateNextJoystick();
    if (TheJoystick)
        TheJoystick->Activate();
}

void DeleteInputDevices()
{
    Delete(TheInputMgr);
    Delete(TheJoystick);
    Delete(TheMouse);
    Delete(TheKeyboard);
}

} // namespace engine
