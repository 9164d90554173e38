/*
 * Checks a lobby row that shows several texts at fixed offsets: its rectangle, which texts reach
 * the screen, and when it reacts to the mouse. The fixture prepares one row on top of the base
 * screen test; the tests then read pixels back, or step the rig and the row in turn.
 */
#include "frontend/dialogs/MultiLineTextBox.h"

#include "engine/net/DirectPlay.h"
#include "engine/render/kaListFontSL.h"
#include "frontend/tests/ScreenTestSupport.h"
#include "game/maze/GameSession.h"

namespace frontend::test {
namespace {

// A lobby row of five columns over a 640x480 screen, in the label font.
class MultiLineTextBoxTest : public ScreenTest {
protected:
    MultiLineTextBoxTest()
    {
        font = engine::FontList().Find("BWFONT");
        font->Activate();
        row.SetFont(font);
        row.SetRect({ 0, 0, 316, 14 });
        row.SetName("Level01");
        // Offsets count from the row's left edge, one for each of the five lines the row is made
        // with.
        const std::int32_t offsets[5] = { 0, 161, 192, 233, 286 };
        for (std::uint32_t i = 0; i < 5; ++i)
            row.SetLineOffset(i, offsets[i]);
    }
    // The picking test ends on a network game without hosting, so the globals have to be put back
    // for later tests.
    ~MultiLineTextBoxTest() override
    {
        game::NetworkGame = false;
        engine::HostingFlag = 0;
    }
    // Whether the screen shows ink where line text of a row at (x, y) begins at that offset.
    static bool InkAt(std::int32_t x, std::int32_t y) { return engine::test::BackPixel(x + 1, y + 1) != 0; }

    engine::Font* font = nullptr;
    MultiLineTextBox row { 5 };
};

TEST_F(MultiLineTextBoxTest, ALongFirstLineKeepsTheRowsRectangle)
{
    row.SetPosition(40, 100);
    row.SetLineText(0, "A MAZE WITH A VERY LONG NAME INDEED, LONGER THAN THE ROW");
    // The rectangle is relative to the row: left stays 0 although the row stands at x 40.
    const engine::InclusiveRect r = row.GetRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 316);
    EXPECT_EQ(r.bottom, 14);
    EXPECT_EQ(row.GetText(), "A MAZE WITH A VERY LONG NAME INDEED, LONGER THAN THE ROW");
}

TEST_F(MultiLineTextBoxTest, DrawsTheLinesThatHaveATextWhileEnabled)
{
    for (std::uint32_t i : { 0u, 1u, 2u, 4u })
        row.SetLineText(i, "8");
    EXPECT_EQ(row.GetLineText(3), "");
    row.SetPosition(20, 200);
    engine::TheScreen().Fill(0);
    row.Render();
    for (std::int32_t x : { 0, 161, 192, 286 })
        EXPECT_TRUE(InkAt(20 + x, 200)) << x;
    EXPECT_FALSE(InkAt(20 + 233, 200)) << "line 3 has no text";

    // Cleared again, or the ink of the first drawing would still be found.
    engine::TheScreen().Fill(0);
    row.Disable();
    row.Render();
    EXPECT_FALSE(InkAt(20, 200)) << "a disabled row draws no text";
}

TEST_F(MultiLineTextBoxTest, OnlyTheHostOrALocalGamePicksRows)
{
    const struct {
        bool network;
        bool hosting;
        bool reacts;
    } cases[] = { { false, false, true }, { true, true, true }, { true, false, false } };
    row.SetLineText(0, "Level01");
    row.SetPosition(40, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.network << c.hosting);
        game::NetworkGame = c.network;
        engine::HostingFlag = c.hosting ? 1 : 0;
        // Hover and click from the previous case must not carry over into this one.
        row.ResetState();
        row.Enable();
        // With the row at (40, 100) this is (20, 5) inside its 316 by 14 area.
        engine::MousePoint = { 60, 105 };
        for (int i = 0; i < 3; ++i) {
            gadgets.Frame();
            row.Update();
        }
        EXPECT_EQ(row.IsHovered(), c.reacts);
        gadgets.Frame({}, true);
        row.Update();
        EXPECT_EQ(row.IsClicked(), c.reacts);
    }
}

} // namespace
} // namespace frontend::test
