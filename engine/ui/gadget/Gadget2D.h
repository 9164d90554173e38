#pragma once

#include "engine/input/InclusiveRect.h"
#include "engine/ui/gadget/Gadget.h"

namespace engine {

class Object2D;

// A gadget drawn by an owned Object2D visual whose named animations show its states. Its Update
// gives every gadget the standard handling: hover under the pointer, Return or button 0 to click,
// Tab and Ctrl+Tab to move the focus.
class Gadget2D : public Gadget {
public:
    static constexpr ClassId kClassId = 0x2202;
    static constexpr const char* kAnimationWord = "ANIMATION";
    // Keyboard focus puts the pointer this many pixels above the gadget's bottom edge.
    static constexpr std::int32_t kPointerAboveBottom = 5;

    Gadget2D() = default;
    ~Gadget2D() override;
    Gadget2D(const Gadget2D&) = delete;
    Gadget2D& operator=(const Gadget2D&) = delete;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // A block of "ANIMATION" entries, each read by the visual (made empty first when there is
    // none); other words are reported as syntax errors and skipped.
    void ParseText(File& file) override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void RollOn() override;
    void SetVisual(Object2D* visual) override;
    void SetVisualAnim(std::string_view name) override;
    void Render() override;

    virtual void SetPosition(std::int32_t x, std::int32_t y);
    // Centres the gadget on the screen; a gadget larger than the screen goes to its left or top edge.
    void CenterOnScreen();
    // The visual's rectangle with every edge inclusive; all zeros without a visual.
    virtual InclusiveRect GetRect() const;
    // Whether the pointer is over the gadget; false while the gadget is disabled or the cursor is
    // absent or hidden. When it is, the cursor learns that it points at a gadget.
    bool IsMouseOver() const;

    Object2D* Visual() const { return visual_; }

protected:
    // Moves the pointer onto the gadget unless it is already there.
    void PlacePointer() const;

private:
    Object2D* visual_ = nullptr;
};

// Half the room left when `size` is centred in `extent`; 0 when there is none.
std::int32_t CentredOffset(std::int64_t extent, std::int64_t size);

} // namespace engine
