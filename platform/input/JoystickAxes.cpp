/*
 * Keeps one scale for each joystick axis, picked by the enum value: the setters check and change a
 * single scale, and Fill passes six raw readings through them into a state.
 */
#include "platform/input/JoystickAxes.h"

#include "platform/input/InputResult.h"

namespace platform {

std::uint32_t JoystickAxes::SetRange(JoystickAxis axis, std::int32_t min, std::int32_t max)
{
    // Equal ends are accepted. A refused range leaves the axis as it was.
    if (min > max)
        return inputresult::kInvalidArgument;
    scales_[static_cast<std::size_t>(axis)].SetRange(min, max);
    return inputresult::kOk;
}

std::uint32_t JoystickAxes::SetDeadZone(JoystickAxis axis, std::uint32_t tenThousandths)
{
    if (tenThousandths > AxisScale::kFullDeadZone)
        return inputresult::kInvalidArgument;
    scales_[static_cast<std::size_t>(axis)].SetDeadZone(tenThousandths);
    return inputresult::kOk;
}

void JoystickAxes::Fill(const Raw& raw, JoystickState& state) const
{
    // The raw array must follow the order of JoystickAxis: raw[3] goes through scales_[3] into rx.
    const auto axis = [&](JoystickAxis which) {
        const auto i = static_cast<std::size_t>(which);
        return scales_[i].Map(raw[i]);
    };
    state.x = axis(JoystickAxis::X);
    state.y = axis(JoystickAxis::Y);
    state.z = axis(JoystickAxis::Z);
    state.rx = axis(JoystickAxis::Rx);
    state.ry = axis(JoystickAxis::Ry);
    state.rz = axis(JoystickAxis::Rz);
}

} // namespace platform
