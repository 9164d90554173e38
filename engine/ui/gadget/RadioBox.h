#pragma once

#include "engine/ui/gadget/GadgetMgr.h"

namespace engine {

class CheckBox;

// A group of check boxes of which one is checked: clicking a box moves the selection to it.
class RadioBox : public GadgetMgr {
public:
    static constexpr ClassId kClassId = 0x220E;

    RadioBox() = default;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The boxes update themselves, then the first newly checked box becomes the selection; a
    // required selection that the user unchecked is checked again.
    void Update() override;
    // Check boxes only; other gadgets are not added.
    std::uint32_t AddGadget(Gadget* child) override;
    std::uint32_t AddGadgetFirst(Gadget* child) override;

    // Selects and checks the box at the index (head first); an index past the end changes nothing.
    void SetSelection(std::uint32_t index);
    // The selection when it is checked, else null.
    CheckBox* GetSelected() const;
    // The selection's index; 0 when there is none or it is no longer a child.
    std::uint32_t GetSelectedIndex() const;
    void ClearSelection();
    bool AnyChecked() const;

    bool selectionRequired = true;

private:
    CheckBox* selected_ = nullptr;
};

} // namespace engine
