#pragma once

#include "engine/ui/gadget/Gadget2D.h"

namespace engine {

// The mouse pointer of the 2D screens. Its visual shows "0" (the arrow) or "1" while the pointer
// is over an enabled gadget. It also steers the pointer with the joystick's or the keyboard's
// direction and keeps its picture on the screen. A hidden cursor is not drawn and lets no gadget
// hover.
class Cursor : public Gadget2D {
public:
    static constexpr ClassId kClassId = 0x220A;
    static constexpr const char* kArrowAnim = "0";
    static constexpr const char* kPointingAnim = "1";
    // Steering moves at most this many pixels a frame, and at least kMinimumStep while the step allows.
    static constexpr std::uint32_t kMaximumStep = 8;
    static constexpr std::uint32_t kMinimumStep = 4;

    Cursor(std::int32_t hotSpotX, std::int32_t hotSpotY);
    ~Cursor() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Update() override;
    void Render() override;

    // Showing the cursor also shows the arrow.
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }
    void SetOverGadget() { overGadget_ = true; }
    bool IsOverGadget() const { return overGadget_; }
    std::uint32_t Step() const { return step_; }

private:
    void ChooseAnim();
    void Steer();
    void KeepOnScreen();

    std::int32_t hotSpotX_;
    std::int32_t hotSpotY_;
    bool visible_ = false;
    std::uint32_t step_ = 0;
    bool overGadget_ = false;
};

} // namespace engine
