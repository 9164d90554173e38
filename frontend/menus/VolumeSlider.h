#pragma once

#include "engine/ui/gadget/Slider.h"

namespace frontend {

// The options screen's horizontal slider: its track is the whole of its own picture, the thumb's
// width is the thumb's length, and the pointer's x drives it.
class VolumeSlider : public engine::SliderH {
public:
    VolumeSlider(std::int32_t minimum, std::int32_t maximum);

    std::int32_t GetTrackStart() const override;
    std::int32_t GetTrackEnd() const override;
    std::int32_t GetMouseDelta() const override;
    std::int32_t GetMousePos() const override;
    std::int32_t GetThumbLength() const override;
};

} // namespace frontend
