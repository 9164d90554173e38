/*
 * Drives headless input devices from a script, frame by frame. The constructor clears the input
 * globals, installs the headless input and creates the devices; FrameAt sets the clock and updates
 * them, and the destructor deletes them.
 */
#include "engine/testing/InputTestSupport.h"

#include "engine/input/InputDevices.h"

#include <algorithm>
#include <sstream>

namespace engine::test {

void ResetInputGlobals()
{
    TheInputMgr = nullptr;
    TheMouse = nullptr;
    TheKeyboard = nullptr;
    TheJoystick = nullptr;
    TheJoystickTable = {};
    MousePoint = {};
    MouseDelta = {};
}

InputRig::InputRig(const std::string& script)
{
    ResetInputGlobals();
    std::istringstream text(script);
    std::vector<std::string> errors;
    auto headless = std::make_unique<platform::headless::HeadlessInput>(
        *test.clock, platform::headless::InputScript::Parse(text, errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Taken before the move below, which leaves the local pointer empty.
    input = headless.get();
    test.platform.input = std::move(headless);
    CreateInputDevices();
    manager = TheInputMgr;
    mouse = TheMouse;
    keyboard = TheKeyboard;
    joystick = TheJoystick;
}

InputRig::~InputRig()
{
    DeleteInputDevices();
    ResetInputGlobals();
}

void InputRig::FrameAt(std::uint32_t time)
{
    // The clock moves first, so the devices update at the new time.
    test.clock->Set(time);
    mouse->Update();
    keyboard->Update();
    if (joystick)
        joystick->Update();
}

void InputRig::Hold(const std::vector<std::uint32_t>& keys)
{
    // All 256 keys are set, so one not in the list is released.
    for (std::uint32_t key = 0; key < 256; ++key)
        input->Current().keys.Set(
            static_cast<std::uint8_t>(key), std::find(keys.begin(), keys.end(), key) != keys.end());
}

void InputRig::Frame()
{
    FrameAt(test.clock->Milliseconds() + 10);
}

} // namespace engine::test
