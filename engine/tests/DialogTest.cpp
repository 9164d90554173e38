/*
 * Checks text wrapping, the layout of the message dialog, and how a plain dialog closes and moves
 * its gadgets. The layout tests build a dialog through the fixture, set its text, which lays it
 * out, and read the resulting lines and rectangles back. The closing test is driven by frames
 * instead: the pointer and the mouse button must be set before the Update that is to see them.
 * Expected positions are written as sums, so that each spacing and size can be told apart.
 */
#include "engine/render/Font.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/gadget/kaDialogBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "engine/ui/kaMenu.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::GadgetRig;
using Lines = std::vector<std::string>;

// The width counts characters, and a line may fill it exactly: "one two" has 7 and fits a width of
// 7. The blank or line feed at a break goes to neither line. A word longer than the width is cut,
// but it begins on a line of its own: "ab abcdefghij" at 5 gives "ab", then "abcde" and "fghij".
TEST(MessageLayout, WrapsAtBlanksLineFeedsAndInsideLongWords)
{
    struct Case {
        const char* text;
        std::uint32_t width;
        Lines lines;
    };
    const Case cases[] = {
        { "one two three", 20, { "one two three" } }, { "one two three", 7, { "one two", "three" } },
        { "one two three", 8, { "one two", "three" } }, { "short\nline", 20, { "short", "line" } },
        { "abcdefghij", 4, { "abcd", "efgh", "ij" } }, { "ab abcdefghij", 5, { "ab", "abcde", "fghij" } },
        { "12345678901234567890 next", 20, { "12345678901234567890", "next" } }, { "", 10, {} },
        { "anything", 0, {} }, // no room for a character: no lines, and no endless wrapping
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapLines(c.text, c.width), c.lines) << c.text << " / " << c.width;
    EXPECT_EQ(FoldBlanks("two  blanks\t\tand tabs"), "two blanks and tabs");
}

class MessageDialogTest : public ::testing::Test {
protected:
    // Each call replaces the font and the dialog, so a reference from an earlier call must not be
    // used after the next one. The text is left to the test, because setting it is what starts the
    // layout.
    kaMessageDialog& Dialog(std::int32_t backdropWidth, std::uint32_t cellWidth)
    {
        messageFont = std::make_unique<Font>(cellWidth, 10);
        dialog = std::make_unique<kaMessageDialog>(&screen);
        dialog->messageFont = messageFont.get();
        dialog->titleFont = &titleFont;
        dialog->SetBackdrop(g.Visual(backdropWidth, 100, 0, 0));
        dialog->SetOkButton(new Button());
        dialog->SetTitle("TITLE");
        return *dialog;
    }
    // The cast is unchecked and holds because the dialog's gadget list has the message lines only:
    // title and button are reached through their own accessors and do not appear here.
    Lines Shown() const
    {
        Lines lines;
        for (Gadget* line = dialog->Head(); line; line = line->Next())
            lines.push_back(static_cast<TextBox*>(line)->GetText());
        return lines;
    }
    // Members are destroyed in reverse order, so the dialog goes before the fonts and the screen
    // it points to, and the rig goes last.
    GadgetRig g;
    kaMenu screen { "OWNER" };
    Font titleFont { 12, 16 };
    std::unique_ptr<Font> messageFont;
    std::unique_ptr<kaMessageDialog> dialog;
};

TEST_F(MessageDialogTest, LinesFitTheBackdropAndTheMessageIsNormalised)
{
    // (205 - 5) / 10: twenty characters to a line.
    kaMessageDialog& d = Dialog(205, 10);
    // "the quick brown fox" takes 19 of the 20 characters once the double blank is folded; "
    // jumps" would make it 25, so it wraps. The stored message keeps its line feed and gains none
    // from the wrapping.
    d.SetText("the  quick brown fox jumps\nover");
    EXPECT_TRUE(d.IsLaidOut());
    EXPECT_EQ(Shown(), (Lines { "the quick brown fox", "jumps", "over" }));
    EXPECT_EQ(*d.Message(), "the quick brown fox jumps\nover");
    d.SetText("short");
    EXPECT_EQ(*d.Message(), "short") << "nothing of the longer text follows";
    EXPECT_EQ(Shown(), Lines { "short" });
    // Lines start spacing pixels in, below the title.
    const InclusiveRect first = static_cast<TextBox*>(d.Head())->GetRect();
    EXPECT_EQ(first.left, 5);
    // The title's cell height of 16 plus four spacings of 5 puts the first line at 36.
    EXPECT_EQ(first.top, 16 + 4 * 5);
}

TEST_F(MessageDialogTest, UnusableGeometryLaysOutWithoutLines)
{
    // Three ways to get no characters to a line: a cell width of 0, which must not be divided by;
    // (12 - 5) / 10, which rounds down to 0; and a backdrop used up by the spacing, 5 - 5. The
    // layout still counts as done, with an empty list.
    for (const auto& [width, cell] : { std::pair { 205, 0u }, std::pair { 12, 10u }, std::pair { 5, 10u } }) {
        kaMessageDialog& d = Dialog(width, cell);
        d.SetText("a message that cannot be shown");
        EXPECT_TRUE(d.IsLaidOut()) << width << "/" << cell;
        EXPECT_EQ(d.Count(), 0u);
    }
}

TEST_F(MessageDialogTest, TitleWiderThanTheBackdropStartsAtItsLeftEdge)
{
    kaMessageDialog& d = Dialog(40, 8);
    d.SetText("x");
    // Five title characters of 12 pixels make 60, so centring on 40 would give (40 - 60) / 2 =
    // -10; the result is held at 0. On the 200 pixel backdrop the same title starts at 70.
    EXPECT_EQ(d.TitleBox()->GetRect().left, 0);
    kaMessageDialog& wide = Dialog(200, 8);
    wide.SetText("x");
    EXPECT_EQ(wide.TitleBox()->GetRect().left, (200 - 60) / 2);
}

TEST_F(MessageDialogTest, MoveToCarriesTitleLinesAndCentresTheButton)
{
    kaMessageDialog& d = Dialog(205, 10);
    // Replaces the button from the fixture with one that has a visual, since centring needs a
    // width: (205 - 40) / 2 = 82, so its left edge lands on 182.
    d.SetOkButton(new Button());
    static_cast<Button*>(d.OkButton())->SetVisual(g.Visual(40, 20, 0, 0));
    d.SetText("hello");
    d.MoveTo(100, 50);
    EXPECT_EQ(d.Backdrop()->GetRect().left, 100);
    EXPECT_EQ(d.OkButton()->GetRect().left, 100 + (205 - 40) / 2);
    // The button stands one spacing above the lower edge of the backdrop: 50 + 100 - 5 - 20 = 125.
    EXPECT_EQ(d.OkButton()->GetRect().top, 50 + 100 - 5 - 20);
    EXPECT_EQ(static_cast<TextBox*>(d.Head())->GetRect().left, 105);
    EXPECT_EQ(d.TitleBox()->GetRect().top, 55);
}

TEST(DialogBox, CloseButtonClosesAndGivesTheCursorBack)
{
    GadgetRig g;
    kaMenu screen("OWNER");
    kaDialogBox dialog(&screen);
    auto* close = new Button();
    close->SetVisual(g.Visual(10, 10, 0, 0));
    dialog.SetCloseButton(close);
    dialog.Open();
    EXPECT_FALSE(screen.drawCursor);
    // Inside the 10 x 10 close button, which stands at the origin. It takes two updates before the
    // button can be clicked, and hovering alone must not close the dialog.
    MousePoint = { 5, 5 };
    dialog.Update(); // the close button rolls on
    dialog.Update(); // and hovers
    EXPECT_FALSE(dialog.IsClosed());
    g.Frame({}, true);
    dialog.Update(); // the click closes the dialog in the same frame
    EXPECT_TRUE(dialog.IsClosed());
    EXPECT_TRUE(screen.drawCursor);
    // The click is used up by closing; left standing, it could be taken for a new one later.
    EXPECT_FALSE(close->IsClicked());
}

TEST(DialogBox, MovingTheDialogMovesItsChildren)
{
    GadgetRig g;
    kaDialogBox dialog(nullptr);
    dialog.SetVisual(g.Visual(100, 80, 10, 10));
    auto* button = new Button();
    button->SetVisual(g.Visual(20, 10, 30, 40));
    auto* text = new TextBox();
    text->SetPosition(15, 60);
    dialog.AddGadget(button);
    dialog.AddGadget(text);
    // From (10, 10) to (110, 20) is a step of (100, 10), and the children take that step rather
    // than the new position: the button goes from (30, 40) to (130, 50), the text from (15, 60) to
    // (115, 70).
    dialog.SetPosition(110, 20);
    EXPECT_EQ(dialog.GetRect().left, 110);
    EXPECT_EQ(button->GetRect().left, 130);
    EXPECT_EQ(button->GetRect().top, 50);
    EXPECT_EQ(text->GetRect().left, 115);
    EXPECT_EQ(text->GetRect().top, 70);
}

TEST(DialogBox, AButtonPlacedByItsFramesMovesAsFarAsTheDialog)
{
    GadgetRig g;
    kaDialogBox dialog(nullptr);
    dialog.SetVisual(g.Visual(100, 80, 10, 10));
    // The visual stands at the origin; its frames draw it at (30, 40).
    g.rig.test.folder.Write("W20H10.bmp", testsupport::Bmp24(20, 10, [](int, int) { return 0x3060C0u; }));
    auto* frames = new Object2D();
    frames->AddImage("W20H10.bmp", "P", 0);
    // Every animation gets the same single frame, so the button's rectangle does not depend on
    // which of them is showing.
    for (const char* name : { "0", "1", "2", "3", "4", "5", "6" })
        frames->AddFrame(*frames->AddAnim(name, 0), "0", "P", 30, 40, 1);
    frames->Activate();
    auto* button = new Button();
    button->SetVisual(frames);
    dialog.AddGadget(button);
    ASSERT_EQ(button->GetRect().left, 30);
    // The step has to be added to the visual's own position, 0 + 100. Added to the drawn left edge
    // it would give 130, and the frame's offset of 30 would then count twice and draw the button
    // at 160.
    dialog.SetPosition(110, 20);
    EXPECT_EQ(button->GetRect().left, 130);
    EXPECT_EQ(button->GetRect().top, 50);
}

} // namespace
} // namespace engine
