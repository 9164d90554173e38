#pragma once

#include "engine/ui/gadget/GadgetMgr.h"

namespace engine {

class kaMenu;

// A panel over a screen: while open it draws its owner screen first and itself on top, runs its
// own gadgets, and draws the mouse cursor in place of the owner. A click on its close button
// closes it.
class kaDialogBox : public GadgetMgr {
public:
    static constexpr ClassId kClassId = 0x2212;
    static constexpr std::uint32_t kDefaultSpacing = 5;

    explicit kaDialogBox(kaMenu* owner);
    // Closes the dialog and deletes the close button, then the children and the visual.
    ~kaDialogBox() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void Render() override;
    // Moves the dialog with its close button and every Gadget2D child.
    void SetPosition(std::int32_t x, std::int32_t y) override;

    virtual void Open();
    virtual void Close();

    bool IsClosed() const { return closed_; }
    // Takes ownership of the button.
    void SetCloseButton(Gadget2D* button);
    Gadget2D* CloseButton() const { return closeButton_; }
    kaMenu* Owner() const { return owner_; }

    std::uint32_t spacing = kDefaultSpacing;

private:
    kaMenu* owner_;
    Gadget2D* closeButton_ = nullptr;
    bool closed_ = true;
};

} // namespace engine
