// Feeds arbitrary text to the input script parser and plays the result into the headless input
// devices: lines must be taken or reported, never crash, and no event may reach past a device.
#include "platform/input/headless/HeadlessInput.h"
#include "platform/input/headless/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> errors;
    platform::headless::InputScript script = platform::headless::InputScript::Parse(in, errors);
    platform::ManualClock clock;
    platform::headless::HeadlessInput input(clock, std::move(script));
    clock.Set(0xFFFFFFFF);
    std::uint32_t result = 0;
    auto keyboard = input.CreateKeyboard(result);
    keyboard->Acquire();
    platform::KeyboardState keys;
    keyboard->GetState(keys);
    auto mouse = input.CreateMouse(result);
    mouse->Acquire();
    platform::MouseState moved;
    mouse->GetState(moved);
    for (const platform::JoystickInfo& info : input.EnumJoysticks(false)) {
        auto joystick = input.CreateJoystick(info.instance, result);
        joystick->Acquire();
        joystick->Poll();
    }
    return 0;
}
