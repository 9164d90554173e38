#include "frontend/dialogs/MultiLineTextBox.h"

#include "engine/net/DirectPlay.h"
#include "engine/render/Font.h"
#include "game/maze/GameSession.h"

namespace frontend {

MultiLineTextBox::MultiLineTextBox(std::uint32_t lineCount)
    : lines_(lineCount)
{
}

void MultiLineTextBox::Update()
{
    if (game::NetworkGame && !engine::HostingFlag) {
        RunClickTimer();
        return;
    }
    TextBox::Update();
}

void MultiLineTextBox::Render()
{
    const engine::InclusiveRect anchor = GetRect();
    Gadget2D::Render();
    engine::Font* font = GetFont();
    if (font == nullptr || !IsEnabled())
        return;
    for (const Line& line : lines_) {
        if (line.text)
            font->DrawString(anchor.left + line.x, anchor.top, *line.text, 0, nullptr);
    }
}

void MultiLineTextBox::SetRect(const engine::InclusiveRect& rect)
{
    savedRect_ = rect;
    TextBox::SetRect(rect);
}

void MultiLineTextBox::SetLineText(std::uint32_t index, std::string_view text)
{
    if (index >= lines_.size())
        return;
    // An empty text still counts as set; only a line never given one is skipped in Render.
    lines_[index].text = std::string(text);
    if (index == 0) {
        SetText(text);
        // Undoes any resizing by SetText. SetRect must have been called before, or the rectangle
        // restored is the initial one.
        TextBox::SetRect(savedRect_);
    }
}

std::string MultiLineTextBox::GetLineText(std::uint32_t index) const
{
    return index < lines_.size() && lines_[index].text ? *lines_[index].text : std::string();
}

void MultiLineTextBox::SetLineOffset(std::uint32_t index, std::int32_t x)
{
    if (index < lines_.size())
        lines_[index].x = x;
}

std::int32_t MultiLineTextBox::GetLineOffset(std::uint32_t index) const
{
    return index < lines_.size() ? lines_[index].x : 0;
}

} // namespace frontend
