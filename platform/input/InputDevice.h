#pragma once

#include "platform/input/InputState.h"

#include <cstdint>

namespace platform {

// One input device. Every result is an inputresult code. Reading a device's state first takes
// the system's waiting events, so a loop that never returns to the main loop still sees input.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    // A combination of the cooperation flags; kInvalidArgument for a contradictory one.
    virtual std::uint32_t SetCooperativeLevel(std::uint32_t flags) = 0;
    // kOk, or kNoEffect when already acquired; kOtherAppHasPriority for a foreground device while
    // the program is in the background.
    virtual std::uint32_t Acquire() = 0;
    virtual void Unacquire() = 0;
};

class KeyboardDevice : public InputDevice {
public:
    // kInputLost once after the acquisition was lost, then kNotAcquired until Acquire succeeds;
    // `state` is left as it was on failure.
    virtual std::uint32_t GetState(KeyboardState& state) = 0;
};

class MouseDevice : public InputDevice {
public:
    // The movement since the previous successful read and the buttons; failures as the keyboard's.
    virtual std::uint32_t GetState(MouseState& state) = 0;
    // Where the system shows the pointer over the program's picture, it moves there to this point
    // of the picture; elsewhere the program's own point is the pointer, and nothing is done.
    virtual void MovePointer(std::int32_t /*x*/, std::int32_t /*y*/) { }
};

class JoystickDevice : public InputDevice {
public:
    // The range an axis reports in (both bounds inclusive); kInvalidArgument when min > max.
    virtual std::uint32_t SetRange(JoystickAxis axis, std::int32_t min, std::int32_t max) = 0;
    // Ten-thousandths of the half range around the centre that read as the centre (0..10000).
    virtual std::uint32_t SetDeadZone(JoystickAxis axis, std::uint32_t tenThousandths) = 0;
    // Takes the device's latest state; kDeviceNotFound when it was unplugged.
    virtual std::uint32_t Poll() = 0;
    virtual std::uint32_t GetState(JoystickState& state) = 0;
    virtual std::uint32_t GetCapabilities(JoystickCaps& caps) = 0;
};

} // namespace platform
