/*
 * Keeps a text, its rectangle and a font, and draws the text from the rectangle's top left corner.
 * The font is only pointed to, never deleted here, and Activate loads it if it has no surface yet.
 * SetFont has to come before SetText, which measures the text in the font's cells and drops it
 * when there is no font.
 */
#include "engine/ui/gadget/TextBox.h"

#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/render/Font.h"

namespace engine {

TextBox* TextBox::ConstructFromFile(File& file)
{
    auto* box = new TextBox();
    box->ParseText(file);
    return box;
}

bool TextBox::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Gadget2D::IsKindOf(id);
}

ClassId TextBox::GetClassId() const
{
    return kClassId;
}

void TextBox::ParseText(File& file)
{
    std::string brace;
    file.ReadToken(brace, true);
    static constexpr const char* kWords[] = { kTextOffsetWord, kTextCharsWord, nullptr };
    // These are positions in kWords, so both lists have to keep the same order.
    enum { kTextOffset, kTextChars };
    const KeywordTable keywords(kWords);
    for (;;) {
        // Marked before each word, so that a word that is not the box's own can be read again by
        // Gadget2D. That parser takes over for good, so the TEXT words have to come before the
        // gadget's.
        const File::Mark mark = file.Where();
        int index = 0;
        if (!keywords.Read(file, index))
            return;
        if (index == kTextChars) {
            std::uint32_t room = 0;
            if (file.ReadU32(room))
                text_.reserve(room);
        } else if (index == kTextOffset) {
            std::uint32_t x = 0;
            std::uint32_t y = 0;
            if (file.ReadU32(x) && file.ReadU32(y))
                SetPosition(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        } else if (index != KeywordTable::kOpenBrace) {
            // The rest of the block is the gadget's own, which ends it.
            file.GoBack(mark);
            Gadget2D::ParseText(file);
            return;
        }
    }
}

void TextBox::Activate()
{
    Gadget2D::Activate();
    // Fonts are shared by many boxes: the first box to need one loads it.
    if (font_ && !font_->surface)
        font_->Activate();
}

void TextBox::Render()
{
    Gadget2D::Render();
    if (IsEnabled() && font_ && !text_.empty())
        font_->DrawString(rect_.left, rect_.top, text_, 0, nullptr);
}

void TextBox::SetPosition(std::int32_t x, std::int32_t y)
{
    // Width and height are kept: { 10, 10, 50, 18 } moved to (0, 0) becomes { 0, 0, 40, 8 }.
    rect_ = { x, y, x + (rect_.right - rect_.left), y + (rect_.bottom - rect_.top) };
}

InclusiveRect TextBox::SetText(std::string_view text)
{
    if (font_ == nullptr)
        return rect_;
    text_ = text;
    // The text is measured as one row: 5 characters in cells 8 wide put the right edge 40 pixels
    // from the left.
    rect_.right = rect_.left + static_cast<std::int32_t>(font_->CellWidth() * text_.size());
    rect_.bottom = rect_.top + static_cast<std::int32_t>(font_->CellHeight());
    return rect_;
}

} // namespace engine
