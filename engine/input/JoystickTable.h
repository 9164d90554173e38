#pragma once

#include "platform/input/InputDevice.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {

// The joysticks that the input manager found and set up, in enumeration order. A handed-out
// device is shared with its Joystick, so that moving `next` back hands the same joystick out again
// safely.
struct JoystickTable {
    static constexpr std::uint32_t kMaxJoysticks = 16;

    std::array<std::shared_ptr<platform::JoystickDevice>, kMaxJoysticks> interfaces;
    std::array<platform::JoystickInfo, kMaxJoysticks> records;
    std::uint32_t count = 0; // read by the menus to know how many gamepads are attached
    std::uint32_t next = 0; // the entry that CreateNextJoystick hands out next
    bool found = false;
    std::uint32_t lastFailure = 0; // the last set-up failure of the enumeration
};

// One per program.
extern JoystickTable TheJoystickTable;

} // namespace engine
