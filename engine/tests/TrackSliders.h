#pragma once

#include "engine/input/Mouse.h"
#include "engine/ui/gadget/Slider.h"

namespace engine::test {

// Sliders whose track is the whole of their visual, as the game's volume slider has it: the track
// runs from the visual's left (top) to its right (bottom), the thumb's width (height) is its
// length and the pointer's x (y) drives it.
class TrackSliderH : public SliderH {
public:
    std::int32_t GetTrackStart() const override { return GetRect().left; }
    std::int32_t GetTrackEnd() const override { return GetRect().right; }
    std::int32_t GetMouseDelta() const override { return MouseDelta.x; }
    std::int32_t GetMousePos() const override { return MousePoint.x; }
    std::int32_t GetThumbLength() const override
    {
        const Gadget2D* thumb = GetThumb();
        return thumb ? thumb->GetRect().right - thumb->GetRect().left : 0;
    }
};

class TrackSliderV : public SliderV {
public:
    std::int32_t GetTrackStart() const override { return GetRect().top; }
    std::int32_t GetTrackEnd() const override { return GetRect().bottom; }
    std::int32_t GetMouseDelta() const override { return MouseDelta.y; }
    std::int32_t GetMousePos() const override { return MousePoint.y; }
    std::int32_t GetThumbLength() const override
    {
        const Gadget2D* thumb = GetThumb();
        return thumb ? thumb->GetRect().bottom - thumb->GetRect().top : 0;
    }
};

} // namespace engine::test
