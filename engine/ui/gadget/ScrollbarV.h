#pragma once

#include "engine/ui/gadget/Slider.h"

namespace engine {

// A vertical slider with an up arrow and a down arrow ("UpArrow", "DownArrow") at its ends. A
// click on an arrow steps the value; holding it steps once, then after one step's worth of frames
// scrolls on at a pixel a frame.
class ScrollbarV : public SliderV {
public:
    static constexpr ClassId kClassId = 0x220F;
    static constexpr const char* kUpArrowName = "UpArrow";
    static constexpr const char* kDownArrowName = "DownArrow";
    static constexpr std::uint32_t kDefaultArrowGap = 3;

    ScrollbarV() = default;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Update() override;
    // Places the bar and both arrows; nothing unless both arrows exist.
    void SetPosition(std::int32_t x, std::int32_t y) override;
    // The track: the bar's rectangle without the arrows and their gaps.
    InclusiveRect GetRect() const override;

    std::int32_t GetTrackStart() const override { return GetRect().top; }
    std::int32_t GetTrackEnd() const override { return GetRect().bottom; }
    std::int32_t GetMouseDelta() const override;
    std::int32_t GetMousePos() const override;
    std::int32_t GetThumbLength() const override;

    Gadget2D* GetUpArrow() const;
    Gadget2D* GetDownArrow() const;
    std::int32_t HoldDistance() const { return holdDistance_; }

    std::uint32_t arrowGap = kDefaultArrowGap;

private:
    Gadget2D* Child(const char* name) const;
    // One frame of an arrow held down: direction -1 up, +1 down.
    void Hold(Gadget2D& arrow, std::int32_t direction);

    std::int32_t holdDistance_ = 0;
};

} // namespace engine
