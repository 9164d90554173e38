/*
 * Lays out a message over its owner screen and waits for the OK button. SetText, SetTitle and
 * SetBackdrop clear laidOut_, and Layout, tried from SetText, Activate and Update, does its work
 * once all pieces are present and the backdrop is active. It wraps the message into TextBox
 * children, which MoveTo later shifts along with the backdrop. A click on OK sets done_, after
 * which Update does nothing and Render draws only the owner, until Activate clears it.
 */
#include "engine/ui/gadget/kaMessageDialog.h"

#include "engine/input/Mouse.h"
#include "engine/render/Font.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/kaMenu.h"

#include <vector>

namespace engine {

// A run is only noted while it lasts and written as one blank when another character or the end
// follows, so leading and trailing runs shrink to one blank too. Line feeds pass through and still
// break lines in WrapLines.
std::string FoldBlanks(std::string_view text)
{
    std::string folded;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank)
            folded += ' ';
        blank = false;
        folded += c;
    }
    if (blank)
        folded += ' ';
    return folded;
}

std::vector<std::string> WrapLines(std::string_view text, std::uint32_t width)
{
    std::vector<std::string> lines;
    if (width == 0)
        return lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            // Two line feeds in a row give an empty line, which keeps a gap between paragraphs; a
            // line feed at the very end adds none.
            lines.push_back(line);
            line.clear();
            continue;
        }
        if (line.size() >= width) {
            if (c == ' ') {
                // A blank that falls on the break is the break.
                lines.push_back(line);
                line.clear();
                continue;
            }
            // With width 5, "one two" fills the line with "one t"; when "w" arrives, "one" is
            // stored and "t" is carried on. Without a blank, "abcdefg" is cut into "abcde" and
            // "fg". Either way the line is now shorter than the width, so the next character fits.
            const std::size_t blank = line.rfind(' ');
            if (blank == std::string::npos) {
                lines.push_back(line);
                line.clear();
            } else {
                lines.push_back(line.substr(0, blank));
                line.erase(0, blank + 1);
            }
        }
        line += c;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

kaMessageDialog::kaMessageDialog(kaMenu* owner)
    : owner_(owner)
{
}

kaMessageDialog::~kaMessageDialog()
{
    // These three are not children, so they are deleted here. The fonts are left alone.
    delete titleBox_;
    delete backdrop_;
    delete okButton_;
}

bool kaMessageDialog::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || GadgetMgr::IsKindOf(id);
}

ClassId kaMessageDialog::GetClassId() const
{
    return kClassId;
}

void kaMessageDialog::SetBackdrop(Object2D* backdrop)
{
    if (backdrop != backdrop_)
        delete backdrop_;
    backdrop_ = backdrop;
    laidOut_ = false;
}

void kaMessageDialog::SetOkButton(Gadget2D* button)
{
    if (button != okButton_)
        delete okButton_;
    okButton_ = button;
}

void kaMessageDialog::SetTitle(std::string_view text)
{
    title_ = std::string(text);
    delete titleBox_;
    titleBox_ = new TextBox();
    titleBox_->SetName(kTitleName);
    // The font has to come before the text, so titleFont must be set before SetTitle is called;
    // otherwise the box stays empty.
    titleBox_->SetFont(titleFont);
    titleBox_->SetText(text);
    laidOut_ = false;
}

void kaMessageDialog::SetText(std::string_view text)
{
    message_ = std::string(text);
    laidOut_ = false;
    Layout();
}

void kaMessageDialog::Activate()
{
    if (messageFont && !messageFont->surface)
        messageFont->Activate();
    if (titleFont && !titleFont->surface)
        titleFont->Activate();
    if (backdrop_)
        backdrop_->Activate();
    if (okButton_)
        okButton_->Activate();
    if (titleBox_)
        titleBox_->Activate();
    GadgetMgr::Activate();
    // Layout needs an active backdrop, so it comes after the backdrop's activation.
    Layout();
    done_ = false;
}

void kaMessageDialog::Deactivate()
{
    if (backdrop_)
        backdrop_->Deactivate();
    if (okButton_)
        okButton_->Deactivate();
    GadgetMgr::Deactivate();
}

void kaMessageDialog::AddLine(std::string_view text, std::int32_t x, std::int32_t y)
{
    auto* line = new TextBox();
    line->SetName(kLineName);
    line->SetFont(messageFont);
    line->SetPosition(x, y);
    line->SetText(text);
    AddGadget(line);
}

void kaMessageDialog::Layout()
{
    if (laidOut_ || !message_ || !messageFont || !title_ || !titleFont || !titleBox_ || !backdrop_
        || !backdrop_->IsActive())
        return;
    // Removes the lines of the previous layout, along with any other child, before new ones are
    // added.
    DeleteGadgets();
    const platform::SurfaceRect back = backdrop_->GetRect();
    const InclusiveRect title = titleBox_->GetRect();
    const auto spacingPx = static_cast<std::int32_t>(spacing);
    titleBox_->SetPosition(back.left + CentredOffset(back.Width(), title.right - title.left), back.top + spacingPx);

    message_ = FoldBlanks(*message_);
    // Only the left spacing is taken off: a backdrop 300 wide with spacing 5 leaves 295 pixels,
    // which is 36 characters in cells 8 wide.
    const std::int64_t room = back.Width() - spacingPx;
    const std::uint32_t cell = messageFont->CellWidth();
    // A zero cell or a backdrop narrower than one cell leaves the dialog without message lines.
    const auto perLine = static_cast<std::uint32_t>(cell == 0 || room <= 0 ? 0 : room / cell);
    const std::int32_t x = back.left + spacingPx;
    // The title starts one spacing below the top, so three spacings remain under it: with height
    // 16 and spacing 5 it ends at 21 and the first line starts at 36.
    std::int32_t y = back.top + static_cast<std::int32_t>(titleFont->CellHeight()) + 4 * spacingPx;
    for (const std::string& line : WrapLines(*message_, perLine)) {
        AddLine(line, x, y);
        y += static_cast<std::int32_t>(messageFont->CellHeight());
    }
    laidOut_ = true;
}

void kaMessageDialog::MoveTo(std::int32_t x, std::int32_t y)
{
    if (backdrop_ == nullptr || !backdrop_->IsActive())
        return;
    // The shift is taken before the backdrop moves. The button is placed afresh from the
    // backdrop's new rectangle, while title and lines keep their layout and move by the shift.
    const std::int32_t dx = x - backdrop_->GetX();
    const std::int32_t dy = y - backdrop_->GetY();
    backdrop_->SetPosition(x, y);
    const platform::SurfaceRect back = backdrop_->GetRect();
    const InclusiveRect button = okButton_ ? okButton_->GetRect() : InclusiveRect {};
    const std::int32_t buttonHeight = button.bottom - button.top;
    if (okButton_) {
        okButton_->SetPosition(back.left + CentredOffset(back.Width(), button.right - button.left),
            back.bottom - static_cast<std::int32_t>(spacing) - buttonHeight);
    }
    auto move = [dx, dy](Gadget2D* box) {
        const InclusiveRect r = box->GetRect();
        box->SetPosition(r.left + dx, r.top + dy);
    };
    if (titleBox_)
        move(titleBox_);
    // The cast is unchecked, so every child has to be a Gadget2D, as the text boxes from AddLine
    // are.
    ForEachChild([&move](Gadget* line) { move(static_cast<Gadget2D*>(line)); });
}

void kaMessageDialog::Update()
{
    if (done_)
        return;
    // Catches pieces that were set after Activate; once laid out, it returns at once.
    Layout();
    if (backdrop_)
        backdrop_->Update();
    if (okButton_)
        okButton_->Update();
    GadgetMgr::Update();
    if (okButton_ && okButton_->IsClicked())
        done_ = true;
    if (Cursor* cursor = ShownCursor())
        cursor->Update();
}

void kaMessageDialog::Render()
{
    if (owner_)
        owner_->Render();
    // laidOut_ also stands for a backdrop being present, since only Layout sets it and SetBackdrop
    // clears it; hence no null test before Draw.
    if (done_ || !laidOut_)
        return;
    backdrop_->Draw(nullptr);
    if (titleBox_)
        titleBox_->Render();
    GadgetMgr::Render();
    if (okButton_)
        okButton_->Render();
    if (Cursor* cursor = ShownCursor())
        cursor->Render();
}

} // namespace engine
