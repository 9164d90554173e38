#pragma once

#include "engine/ui/gadget/Gadget2D.h"

#include <string>

namespace engine {

class Font;

// A one-line text entry. Focused like any gadget, it starts and ends editing with Return or
// button 0 and reads typed keys through a fixed United States layout. While editing, the text
// ends in a cursor character ("_" or a blank, blinking with the screen clock) that is taken off
// again when editing ends, and the mouse cursor is hidden.
class EditField : public Gadget2D {
public:
    static constexpr ClassId kClassId = 0x2209;
    // The largest maximum length; the text with its cursor character stays below 80 characters.
    static constexpr std::uint32_t kLongestText = 79;
    static constexpr std::uint32_t kDefaultMaxLength = 31;
    // The cursor character is "_" for this many milliseconds of each blink period, then a blank.
    static constexpr std::uint32_t kBlinkPeriodMs = 500;
    static constexpr std::uint32_t kBlinkOnMs = 250;

    EditField() = default;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Activate() override;
    // Taking the focus away ends editing.
    void RollOff() override;
    void Update() override;
    void Render() override;
    void SetPosition(std::int32_t x, std::int32_t y) override;
    InclusiveRect GetRect() const override { return rect_; }

    // At most kLongestText.
    void SetMaxLength(std::uint32_t length);
    std::uint32_t MaxLength() const { return maxLength_; }
    // Replaces the text, cut to the maximum length.
    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }
    std::uint32_t Length() const { return static_cast<std::uint32_t>(text_.size()); }
    bool IsEditing() const { return editing_; }
    // A key changed the text, or editing ended, in this frame.
    bool Changed() const { return changed_; }
    void SetRect(const InclusiveRect& rect) { rect_ = rect; }
    void SetFont(Font* font) { font_ = font; }
    // Takes the focus and starts editing at once, wherever the pointer is, so that the keys reach
    // the field without a click on it first.
    void EditNow();
    // The pointer stays shown while the field edits: the other gadgets can then take a click,
    // which ends the editing too, and a click on the field itself goes on editing.
    void KeepPointerWhileEditing() { keepsPointer_ = true; }

    // The character a key gives (its shifted form when shift is held); 0 for keys outside the table.
    static char CharacterForKey(std::uint32_t key, bool shift);

private:
    void StartEditing();
    void EndEditing();
    void Edit();
    // Drops the trailing cursor character that editing added.
    void DropCursorCharacter();

    InclusiveRect rect_;
    Font* font_ = nullptr;
    std::uint32_t maxLength_ = kDefaultMaxLength;
    std::string text_;
    bool editing_ = false;
    bool changed_ = false;
    bool keepsPointer_ = false;
    char cursorChar_ = '_';
};

} // namespace engine
