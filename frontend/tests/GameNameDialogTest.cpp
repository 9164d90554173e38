/*
 * Drives the game-name dialog and the waiting dialog frame by frame and checks the session name,
 * the player count and the closing time. Clicks go through the gadget rig's simulated mouse, and
 * the dialog is updated after the rig in each frame. The session's kind is a global that limits
 * the player count, so the fixture sets it before the dialog opens and clears it afterwards.
 */
#include "frontend/lobby/GameNameDialog.h"

#include "engine/core/FrameClock.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/EditField.h"
#include "engine/ui/kaMenu.h"
#include "game/maze/GameSession.h"

#include <gtest/gtest.h>

namespace frontend::test {
namespace {

// The game-name dialog over a plain screen, with its pictures as plain bitmaps.
class GameNameDialogTest : public testing::Test {
protected:
    GameNameDialogTest()
    {
        for (const char* name :
            { "gamename.BMP", "goroll.bmp", "godown.bmp", "ritearow.bmp", "leftarow.bmp", "waiting.BMP" })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(20, 20, [](int, int) { return 0x405080u; }));
        // A kind other than the modem one, so that the count may rise above two.
        game::GameSession().rules.goalFlags = 0x20;
        dialog.Activate();
        dialog.Open();
    }
    // The session is shared by all tests of the program, so the kind must not stay behind.
    ~GameNameDialogTest() override { game::GameSession().rules.goalFlags = 0; }

    void Frame(bool button = false)
    {
        // The rig goes first, so that the dialog's update sees the input of the same frame.
        gadgets.Frame({}, button);
        dialog.Update();
    }
    // One full click: the pointer rests on the button for three frames, the button is down for one
    // and up for two. Ending with it up makes the next call a new press, which the repeated clicks
    // on one arrow rely on.
    void Click(engine::Gadget2D& button)
    {
        engine::test::PointAt(button);
        for (int i = 0; i < 3; ++i)
            Frame();
        Frame(true);
        Frame();
        Frame();
    }

    // Members are built in this order and destroyed in reverse, so the rig and the owner exist
    // before the dialog that uses them and outlast it.
    engine::test::GadgetRig gadgets;
    engine::kaMenu owner { "OWNER" };
    GameNameDialog dialog { &owner };
};

TEST_F(GameNameDialogTest, StartsWithTheDefaultNameAndTwoPlayers)
{
    EXPECT_EQ(dialog.NameField()->Text(), GameNameDialog::kDefaultName);
    EXPECT_EQ(dialog.NameField()->MaxLength(), 12u);
    EXPECT_EQ(dialog.PlayerCount(), 2u);
}

TEST_F(GameNameDialogTest, TheArrowsKeepTheCountBetweenTwoAndFour)
{
    Click(*dialog.DecreaseButton());
    EXPECT_EQ(dialog.PlayerCount(), 2u);
    // The third click finds the count at its upper limit and leaves it at 4; it does not wrap
    // round to 2.
    for (std::uint32_t expected : { 3u, 4u, 4u }) {
        Click(*dialog.IncreaseButton());
        EXPECT_EQ(dialog.PlayerCount(), expected);
    }
    Click(*dialog.DecreaseButton());
    EXPECT_EQ(dialog.PlayerCount(), 3u);
    // Over a modem the count goes back to two.
    game::GameSession().rules.goalFlags = GameNameDialog::kModemKind;
    // The count stood at 3, so an ordinary increase would have given 4.
    Click(*dialog.IncreaseButton());
    EXPECT_EQ(dialog.PlayerCount(), 2u);
}

TEST_F(GameNameDialogTest, TheNameLosesOneTrailingCursorCharacter)
{
    struct Case {
        const char* typed;
        const char* name;
    };
    // A lone underscore stays, as removing it would leave an empty name; a name that does not end
    // in one is unchanged.
    for (const Case& c : { Case { "abc_", "abc" }, Case { "_", "_" }, Case { "Cup", "Cup" } }) {
        dialog.NameField()->SetText(c.typed);
        EXPECT_EQ(dialog.SessionName(), c.name);
    }
}

TEST(WaitingDialog, ClosesAfterFiveSecondsCountedAfreshAtEveryOpening)
{
    engine::test::GadgetRig gadgets;
    gadgets.rig.test.folder.Write("waiting.BMP", testsupport::Bmp24(20, 20, [](int, int) { return 0x405080u; }));
    WaitingDialog dialog;
    dialog.Activate();
    // The same object is opened twice. If the time of the first opening were kept, the second
    // would close too early and fail inside the loop.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        dialog.Open();
        engine::FrameTime = 1000;
        // Time moves only by FrameTime, 1000 an update. Five updates make 5000 and the dialog is
        // still open; the sixth closes it.
        for (int second = 0; second < 5; ++second) {
            dialog.Update();
            EXPECT_FALSE(dialog.IsClosed());
        }
        dialog.Update();
        EXPECT_TRUE(dialog.IsClosed());
    }
}

} // namespace
} // namespace frontend::test
