#pragma once

#include "platform/input/AxisScale.h"
#include "platform/input/InputState.h"

#include <array>

namespace platform {

// The six axes of a joystick with the range and dead zone set on each; both backends read their
// raw axes through it.
class JoystickAxes {
public:
    using Raw = std::array<std::int32_t, kJoystickAxisCount>;

    // kInvalidArgument when min > max.
    std::uint32_t SetRange(JoystickAxis axis, std::int32_t min, std::int32_t max);
    // kInvalidArgument above AxisScale::kFullDeadZone.
    std::uint32_t SetDeadZone(JoystickAxis axis, std::uint32_t tenThousandths);
    // Stores the scaled axes into the state.
    void Fill(const Raw& raw, JoystickState& state) const;

private:
    std::array<AxisScale, kJoystickAxisCount> scales_ {};
};

} // namespace platform
