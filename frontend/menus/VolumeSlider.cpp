/*
 * Supplies the engine's slider with horizontal measurements, taken from its own rectangle, its
 * thumb and the mouse.
 */
#include "frontend/menus/VolumeSlider.h"

#include "engine/input/Mouse.h"

namespace frontend {

VolumeSlider::VolumeSlider(std::int32_t low, std::int32_t high)
{
    minimum = low;
    maximum = high;
    // The slider starts at the low end, which is within the range just set.
    value = low;
}

std::int32_t VolumeSlider::GetTrackStart() const
{
    return GetRect().left;
}

std::int32_t VolumeSlider::GetTrackEnd() const
{
    return GetRect().right;
}

std::int32_t VolumeSlider::GetMouseDelta() const
{
    return engine::MouseDelta.x;
}

std::int32_t VolumeSlider::GetMousePos() const
{
    return engine::MousePoint.x;
}

std::int32_t VolumeSlider::GetThumbLength() const
{
    const engine::Gadget2D* thumb = GetThumb();
    // A thumb from x 100 to 112 has length 12; without a thumb the length is 0.
    return thumb ? thumb->GetRect().right - thumb->GetRect().left : 0;
}

} // namespace frontend
