#pragma once

#include "engine/core/Recipient.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Object2D;

// The abstract widget: interaction state, a click timer and two links that chain gadgets, either
// into a screen's Tab chain or into a manager's child list. Gadgets read the input devices
// themselves in Update, which their owner calls once a frame; they never enter DeviceList and
// answer no events.
class Gadget : public Recipient {
public:
    static constexpr ClassId kClassId = 0x2201;
    // State bits; 0x40 and 0x80 are free for subclasses and survive ResetState.
    static constexpr std::uint8_t kEnabled = 0x01;
    static constexpr std::uint8_t kHovered = 0x02;
    static constexpr std::uint8_t kRollOnPending = 0x04;
    static constexpr std::uint8_t kClickTimer = 0x08;
    static constexpr std::uint8_t kClicked = 0x10;
    static constexpr std::uint8_t kDoubleClick = 0x20;
    static constexpr std::uint8_t kInteractionBits = 0x3F;
    // A second click within this many milliseconds is a double click.
    static constexpr std::uint32_t kDoubleClickMs = 1000;

    Gadget() = default;

    bool IsKindOf(std::uint32_t id) const override = 0;
    ClassId GetClassId() const override = 0;
    void ParseText(File&) override { }
    // Gadgets never join DeviceList or ResourceList.
    void Activate() override { }
    void Deactivate() override { }
    void Restart() override { Activate(); }
    void Suspend() override { Deactivate(); }
    void ReleaseData() override { }
    void RestoreData() override { }
    // The click timer counts the frame's milliseconds while it runs.
    void Update() override;
    void Draw(Raster*) override { }
    bool HandleEvent(MessageRecord*) override { return false; }

    virtual void ResetState();
    virtual void Disable();
    virtual void Enable();
    virtual void RollOn();
    virtual void Hover();
    virtual void RollOff();
    virtual void Click();
    // A first click starts the timer; a second one before it reaches a second is a double click.
    virtual void ProcessClick();
    virtual void ClearClick();
    // The gadget takes ownership of the visual.
    virtual void SetVisual(Object2D* visual);
    virtual void SetVisualAnim(std::string_view name);
    virtual void Render() { }

    // Puts this gadget in front of `other` (the chain's head) and answers this gadget.
    Gadget* LinkBefore(Gadget* other);
    // Puts this gadget behind `other` and answers `other`.
    Gadget* LinkAfter(Gadget* other);
    // Tab and Ctrl+Tab: the focus moves to the next (previous) enabled gadget of the chain,
    // wrapping at its end.
    void FocusNext();
    void FocusPrevious();

    std::uint8_t State() const { return state_; }
    bool Has(std::uint8_t bits) const { return (state_ & bits) != 0; }
    bool IsEnabled() const { return Has(kEnabled); }
    bool IsHovered() const { return Has(kHovered); }
    bool IsClicked() const { return Has(kClicked); }
    std::uint32_t ClickTimer() const { return clickTimer_; }

    Gadget* Previous() const { return previous_; }
    Gadget* Next() const { return next_; }
    void SetPrevious(Gadget* gadget) { previous_ = gadget; }
    void SetNext(Gadget* gadget) { next_ = gadget; }

protected:
    void Set(std::uint8_t bits) { state_ = static_cast<std::uint8_t>(state_ | bits); }
    void Clear(std::uint8_t bits) { state_ = static_cast<std::uint8_t>(state_ & ~bits); }
    void RunClickTimer();

private:
    std::uint8_t state_ = kEnabled;
    std::uint32_t clickTimer_ = 0;
    Gadget* previous_ = nullptr;
    Gadget* next_ = nullptr;
};

} // namespace engine
