#pragma once

#include "engine/ui/gadget/Gadget2D.h"

namespace engine {

// A two-state box. A click plays the visual's "4" to its end, then toggles the box; the other
// animations show (checked, state): "0"/"1" unchecked/checked, "2"/"3" the same hovered, "5"/"6"
// the same disabled.
class CheckBox : public Gadget2D {
public:
    static constexpr ClassId kClassId = 0x2205;
    static constexpr const char* kUncheckedAnim = "0";
    static constexpr const char* kCheckedAnim = "1";
    static constexpr const char* kUncheckedHoverAnim = "2";
    static constexpr const char* kCheckedHoverAnim = "3";
    static constexpr const char* kClickAnim = "4";
    static constexpr const char* kUncheckedDisabledAnim = "5";
    static constexpr const char* kCheckedDisabledAnim = "6";

    CheckBox() = default;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // While clicked, one extra tick of the click animation a frame; its end toggles the box.
    void Update() override;
    void Disable() override;
    void Enable() override;
    void Hover() override;
    void RollOff() override;
    void Click() override;
    // Toggles the box; a check box knows no double click.
    void ProcessClick() override;

    bool IsChecked() const { return checked_; }
    void Check();
    void Uncheck();

private:
    // The animation for the box's value and state.
    const char* AnimForState() const;

    bool checked_ = false;
};

} // namespace engine
