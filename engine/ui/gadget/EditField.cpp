/*
 * Edits one line of text in place, with the cursor kept as a real last character of the string.
 * Update moves the field from pending focus to hovered to editing, and while editing it hands the
 * frame to Edit, which polls the keys. StartEditing appends the cursor character, and EndEditing
 * or RollOff removes it, so Text and Length include it in between. The maximum length counts it
 * too.
 */
#include "engine/ui/gadget/EditField.h"

#include "engine/core/FrameClock.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Font.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/GadgetInput.h"
#include "platform/input/ScanCode.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

namespace dik = platform::dik;

// The two strings must be equally long, since one index, the key minus firstKey, serves both and
// only the plain one's length is checked.
struct KeyRun {
    std::uint8_t firstKey;
    const char* plain;
    const char* shifted;
};

// The keys in the order they are scanned; each run covers consecutive scan codes.
constexpr std::array<KeyRun, 9> kKeyRuns { {
    { dik::kDigit1, "1234567890", "!@#$%^&*()" },
    { dik::kQ, "qwertyuiop", "QWERTYUIOP" },
    { dik::kA, "asdfghjkl", "ASDFGHJKL" },
    { dik::kZ, "zxcvbnm", "ZXCVBNM" },
    { dik::kComma, ",./", "<>?" },
    { dik::kLBracket, "[]", "{}" },
    { dik::kSemicolon, ";'`", ":\"~" },
    { dik::kBackslash, "\\", "|" },
    { dik::kMinus, "-=", "_+" },
} };

bool IsCursorCharacter(char c)
{
    return c == '_' || c == ' ';
}

void ShowMouseCursor(bool visible)
{
    if (TheMouse && TheMouse->CurrentCursor)
        TheMouse->CurrentCursor->SetVisible(visible);
}

} // namespace

bool EditField::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget2D::IsKindOf(id);
}

ClassId EditField::GetClassId() const
{
    return kClassId;
}

char EditField::CharacterForKey(std::uint32_t key, bool shift)
{
    for (const KeyRun& run : kKeyRuns) {
        const std::string_view plain = run.plain;
        // The third key of the digit run has index 2 and gives '3', or '#' with shift.
        if (key >= run.firstKey && key < run.firstKey + plain.size())
            return (shift ? run.shifted : run.plain)[key - run.firstKey];
    }
    return 0;
}

void EditField::Activate()
{
    Gadget2D::Activate();
    // A font that already has its surface is left as it is.
    if (font_ && !font_->surface)
        font_->Activate();
    changed_ = false;
}

void EditField::RollOff()
{
    Gadget2D::RollOff();
    if (editing_) {
        DropCursorCharacter();
        editing_ = false;
        ShowMouseCursor(true);
    }
    // Losing the focus is not reported as a change, unlike EndEditing.
    changed_ = false;
}

void EditField::SetMaxLength(std::uint32_t length)
{
    maxLength_ = std::min(length, kLongestText);
    if (text_.size() > maxLength_)
        text_.resize(maxLength_);
}

void EditField::SetText(std::string_view text)
{
    text_ = text.substr(0, maxLength_);
}

void EditField::SetPosition(std::int32_t x, std::int32_t y)
{
    // Only the corner moves: a rectangle from 10 to 110 placed at x 50 runs from 50 to 150.
    rect_ = { x, y, x + (rect_.right - rect_.left), y + (rect_.bottom - rect_.top) };
}

void EditField::Render()
{
    Gadget2D::Render();
    if (IsEnabled() && font_ && !text_.empty())
        font_->DrawString(rect_.left, rect_.top, text_, 0, nullptr);
}

void EditField::DropCursorCharacter()
{
    // While editing the last character is always the cursor's, whatever the user typed before it.
    if (!text_.empty())
        text_.pop_back();
}

void EditField::Update()
{
    // At 700 ms the remainder is 200 and the cursor shows; at 800 ms it is 300 and the cursor is
    // blank.
    cursorChar_ = ModeTime % kBlinkPeriodMs < kBlinkOnMs ? '_' : ' ';
    changed_ = false;
    // Taking up the focus uses the whole update, so the key press that moved it here is not read
    // again in this one.
    if (Has(kRollOnPending)) {
        Hover();
        return;
    }
    if (!IsHovered()) {
        if (IsMouseOver())
            RollOn();
        return;
    }
    // Editing comes before the Tab and pointer checks, so neither Tab nor moving the pointer away
    // takes the focus from a field being edited.
    if (editing_) {
        Edit();
        return;
    }
    bool backwards = false;
    if (gadgetinput::ClickPressed())
        StartEditing();
    else if (gadgetinput::TabPressed(backwards))
        backwards ? FocusPrevious() : FocusNext();
    else if (!IsMouseOver())
        RollOff();
}

void EditField::EditNow()
{
    if (!IsEnabled() || editing_)
        return;
    // Focused without the pointer being moved onto the field; the text keeps what fits before the
    // cursor character.
    Hover();
    // Trimming to one below the maximum keeps StartEditing from cutting two characters: with a
    // maximum of 31, a full text keeps 30 and the cursor character fills the last place.
    if (maxLength_ > 0 && text_.size() >= maxLength_)
        text_.resize(maxLength_ - 1);
    StartEditing();
}

void EditField::StartEditing()
{
    if (!keepsPointer_)
        ShowMouseCursor(false);
    // A full text loses its last two characters, which leaves room for the cursor character and
    // one typed key: 31 becomes 29, then 30 with the cursor.
    if (text_.size() >= maxLength_)
        text_.resize(text_.size() >= 2 ? text_.size() - 2 : 0);
    editing_ = true;
    text_.push_back(cursorChar_);
}

void EditField::EndEditing()
{
    ShowMouseCursor(true);
    DropCursorCharacter();
    editing_ = false;
    // Set even when no key was typed, so the owner can notice the end of the entry.
    changed_ = true;
}

void EditField::Edit()
{
    // Return ends editing wherever the pointer is; only a button click on the field itself is
    // ignored, and only when the pointer stays shown.
    const bool clickOnField = keepsPointer_ && !gadgetinput::KeyPressed(dik::kReturn) && IsMouseOver();
    if (gadgetinput::ClickPressed() && !clickOnField) {
        EndEditing();
        return;
    }
    // The text always ends in its cursor character while editing.
    if (text_.empty() || !IsCursorCharacter(text_.back()))
        text_.push_back(cursorChar_);
    if (gadgetinput::KeyPressed(dik::kBack)) {
        // Removes the old cursor, then overwrites the last typed character with a new one: "ab_"
        // becomes "ab", then "a_". If only the cursor was there, the text is empty until the next
        // Edit adds it again.
        text_.pop_back();
        if (!text_.empty())
            text_.back() = cursorChar_;
        changed_ = true;
        return;
    }
    if (text_.size() < maxLength_) {
        const bool shift = gadgetinput::ShiftHeld();
        char typed = 0;
        for (const KeyRun& run : kKeyRuns) {
            const std::string_view plain = run.plain;
            for (std::uint32_t i = 0; i < plain.size(); ++i) {
                // The scan does not stop at a match, so one character is taken per frame and the
                // last pressed key in table order wins; space or underline overrides it.
                if (gadgetinput::KeyPressed(run.firstKey + i))
                    typed = (shift ? run.shifted : run.plain)[i];
            }
        }
        if (gadgetinput::KeyPressed(dik::kSpace))
            typed = ' ';
        else if (gadgetinput::KeyPressed(dik::kUnderline))
            typed = '_';
        if (typed != 0) {
            // The typed character takes the cursor's place and the cursor moves behind it: "ab_"
            // becomes "abc_".
            text_.back() = typed;
            text_.push_back(cursorChar_);
            changed_ = true;
        }
    }
    text_.back() = cursorChar_;
}

} // namespace engine
