#pragma once

#include "platform/input/InputDevice.h"

#include <memory>
#include <vector>

namespace platform {

// The program's input: the system keyboard and mouse, and the joysticks attached when asked.
class InputSystem {
public:
    virtual ~InputSystem() = default;

    // Null with `result` set when the device cannot be made.
    virtual std::unique_ptr<KeyboardDevice> CreateKeyboard(std::uint32_t& result) = 0;
    virtual std::unique_ptr<MouseDevice> CreateMouse(std::uint32_t& result) = 0;
    // The joysticks attached now, in a stable order; only those with force feedback when asked.
    virtual std::vector<JoystickInfo> EnumJoysticks(bool forceFeedbackOnly) = 0;
    // The joystick enumerated with this instance number, with axes in -32768..32767 and no dead
    // zone until told otherwise.
    virtual std::unique_ptr<JoystickDevice> CreateJoystick(std::uint32_t instance, std::uint32_t& result) = 0;
};

} // namespace platform
