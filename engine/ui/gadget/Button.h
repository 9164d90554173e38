#pragma once

#include "engine/ui/gadget/Gadget2D.h"

namespace engine {

// A push button; its visual shows "0" normal, "1" highlighted, "2" pressed and "4" disabled.
class Button : public Gadget2D {
public:
    static constexpr ClassId kClassId = 0x2203;
    static constexpr const char* kNormalAnim = "0";
    static constexpr const char* kHighlightAnim = "1";
    static constexpr const char* kPressedAnim = "2";
    static constexpr const char* kDisabledAnim = "4";

    Button() = default;
    // A button that reads its gadget block from the file.
    static Button* ConstructFromFile(File& file);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Disable() override;
    void Enable() override;
    void RollOn() override;
    void RollOff() override;
    void Click() override;
    void ClearClick() override;
};

} // namespace engine
