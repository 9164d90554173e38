#pragma once

#include "engine/ui/gadget/GadgetMgr.h"

namespace engine {

// A manager that maps the integer range minimum..maximum onto a track along which its child
// "ThumbButton" moves. The thumb is dragged with the mouse, and a click on the slider jumps the
// thumb to the pointer. The axis is left to subclasses. A range of one value (maximum not above
// minimum) keeps the value at the minimum and the thumb at the track's start.
class Slider : public GadgetMgr {
public:
    static constexpr ClassId kClassId = 0x220B;
    static constexpr const char* kThumbName = "ThumbButton";
    // The value's pixel position leaves this margin before the track's end.
    static constexpr std::int32_t kEndMargin = 4;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Update() override;

    // Pixel coordinates along the axis.
    virtual std::int32_t GetTrackStart() const = 0;
    virtual std::int32_t GetTrackEnd() const = 0;
    // Moves the pointer onto the thumb.
    virtual void PlaceThumb() = 0;
    virtual std::int32_t GetMouseDelta() const = 0;
    virtual std::int32_t GetMousePos() const = 0;
    virtual std::int32_t GetThumbLength() const = 0;

    Gadget2D* GetThumb() const;
    // Clamps the value to the range and puts the thumb at its place; outside a drag the pointer
    // moves onto the thumb.
    void SetValue();
    // SetValue that leaves the pointer where it is, for owners that move the value themselves.
    void ShowValue();
    void Increment();
    void Decrement();
    // The value at a pixel offset from the track's start.
    void SetValueFromOffset(std::int32_t offset);
    // Whole pixels of track per step of the value; 0 for a range of one value.
    std::uint32_t GetPixelsPerStep() const;

    std::int32_t ThumbOffset() const { return thumbOffset_; }
    bool IsDragging() const { return dragging_; }

    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t value = 0;

protected:
    Slider() = default;
    std::int32_t DragStart() const { return dragStart_; }
    void SetDragStart(std::int32_t offset) { dragStart_ = offset; }

private:
    std::int32_t thumbOffset_ = 0;
    bool dragging_ = false;
    std::int32_t dragStart_ = 0;
    std::int32_t dragDistance_ = 0;
};

// A slider along x: the thumb is drawn at the track position of its value, centred across.
class SliderH : public Slider {
public:
    static constexpr ClassId kClassId = 0x220D;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Render() override;
    void PlaceThumb() override;

protected:
    SliderH() = default;
};

// A slider along y.
class SliderV : public Slider {
public:
    static constexpr ClassId kClassId = 0x220C;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Render() override;
    void PlaceThumb() override;

protected:
    SliderV() = default;
    // The slider's own rectangle (not the track's), from its visual.
    InclusiveRect VisualRect() const { return Gadget2D::GetRect(); }
};

} // namespace engine
