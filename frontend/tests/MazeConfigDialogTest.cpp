/*
 * Operates the maze rules dialog and checks that its controls edit the configuration it points to.
 * The fixture fills one entry, makes it the dialog's target and opens the dialog; clicks then run
 * through frames and the tests read the entry directly. A test that changes the goal flags behind
 * the dialog's back calls SyncFromConfig so that the boxes follow. The spinners need no such call,
 * since they work from the value in the entry.
 */
#include "frontend/dialogs/MazeConfigDialog.h"

#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/kaMenu.h"
#include "frontend/tests/ScreenTestSupport.h"
#include "game/files/MazeConfig.h"

namespace frontend::test {
namespace {

using Dialog = MazeConfigDialog;

class MazeConfigDialogTest : public ScreenTest {
protected:
    MazeConfigDialogTest()
    {
        Picture("MazeConf.BMP", 540, 130);
        for (const char* name : { "goroll.bmp", "godown.bmp" })
            Picture(name, 60, 30);
        for (const char* name : { "ps16b010.bmp", "ps16b020.bmp", "ps16b030.bmp", "ps16b040.bmp", "ps14b000.bmp",
                 "ps15b000.bmp", "ps17b000.bmp" })
            Picture(name, 20, 20);
        for (const char* name : { "ps12b010.bmp", "ps12b020.bmp", "ps12b030.bmp" })
            Picture(name, 64, 24);
        Picture("owner.bmp", 640, 480);
        entry.SetName("Level01");
        entry.goalFlags = Dialog::kLand;
        entry.share = 50;
        entry.timeLimit = 120;
        entry.shotFlags = { 1, 1, 1, 0 };
        dialog.Activate();
        dialog.CenterOnScreen();
        // The dialog keeps a pointer to the fixture's entry, set before Open, and edits through
        // it.
        dialog.target = &entry;
        dialog.Open();
    }
    // The entry is declared after the dialog and so is destroyed first. Deactivating here happens
    // while both still exist.
    ~MazeConfigDialogTest() override { dialog.Deactivate(); }

    // A frame of the owner's loop while the dialog is open.
    void Step(bool button = false)
    {
        // Input reaches the gadgets before the dialog updates and draws, so a press takes part in
        // the same frame.
        gadgets.Frame({}, button);
        dialog.Update();
        dialog.Render();
    }
    void ClickOn(const engine::Gadget2D& gadget)
    {
        engine::test::PointAt(gadget);
        // Three idle frames on each side of the single pressed frame keep one click apart from the
        // next, so that two clicks in a row count separately.
        for (int i = 0; i < 3; ++i)
            Step();
        Step(true);
        for (int i = 0; i < 3; ++i)
            Step();
    }

    // Declared before the dialog, which takes its address on construction.
    engine::kaMenu owner { "OWNER" };
    Dialog dialog { &owner };
    game::MazeConfig entry;
};

TEST_F(MazeConfigDialogTest, SpinnersStepWithinTheirBounds)
{
    // Share moves by 5 between 5 and 95, time by 15 between 15 and 585. Steps are not rounded to a
    // multiple: 7 goes up to 12, but down it stops at 5. Values outside the range come back to the
    // nearer bound, and since the numbers are unsigned, 0 going down must give 5 and not wrap to a
    // huge value.
    const struct {
        bool share;
        bool up;
        std::uint32_t before;
        std::uint32_t after;
    } cases[] = {
        { true, false, 0, 5 },
        { true, true, 0, 5 },
        { true, false, 100, 95 },
        { true, true, 100, 95 },
        { true, true, 7, 12 },
        { true, false, 7, 5 },
        { true, true, 95, 95 },
        { true, false, 10, 5 },
        { false, true, 0, 15 },
        { false, false, 0, 15 },
        { false, true, 600, 585 },
        { false, false, 600, 585 },
        { false, true, 570, 585 },
        { false, false, 30, 15 },
        { false, true, 120, 135 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.share ? "share " : "time ") << (c.up ? "up " : "down ") << c.before);
        // A reference into the entry, so the click's effect is read without asking the dialog.
        std::uint32_t& value = c.share ? entry.share : entry.timeLimit;
        value = c.before;
        engine::Button* spinner = c.share ? (c.up ? dialog.LandIncrement() : dialog.LandDecrement())
                                          : (c.up ? dialog.TimeIncrement() : dialog.TimeDecrement());
        ClickOn(*spinner);
        EXPECT_EQ(value, c.after);
    }
}

TEST_F(MazeConfigDialogTest, GameKindTransitions)
{
    // Tag always comes with timed and excludes land, and the last remaining kind cannot be
    // switched off. Choosing land from a tag game drops tag but keeps timed. In the fourth case
    // timed becomes timed and land with the first click, and land alone with the second.
    const struct {
        const char* what;
        std::uint32_t before;
        std::vector<const char*> clicks; // "land", "timed", "tag"
        std::uint32_t after;
        bool land, timed, tag; // the boxes afterwards
    } cases[] = {
        { "land, then tag", Dialog::kLand, { "tag" }, Dialog::kTagGame, false, true, true },
        { "tag, then land", Dialog::kTagGame, { "land" }, Dialog::kTimedAndLand, true, true, false },
        { "timed, then land", Dialog::kTimed, { "land" }, Dialog::kTimedAndLand, true, true, false },
        { "then timed off", Dialog::kTimed, { "land", "timed" }, Dialog::kLand, true, false, false },
        { "the only box", Dialog::kLand, { "land" }, Dialog::kLand, true, false, false },
        { "tag stays timed", Dialog::kTagGame, { "timed" }, Dialog::kTagGame, false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entry.goalFlags = c.before;
        dialog.SyncFromConfig();
        // Copying each name into a string makes the comparisons below compare text, not addresses.
        for (const std::string click : c.clicks)
            ClickOn(click == "land" ? *dialog.LandBox() : click == "timed" ? *dialog.TimedBox() : *dialog.TagBox());
        EXPECT_EQ(entry.goalFlags, c.after);
        EXPECT_EQ(dialog.LandBox()->IsChecked(), c.land);
        EXPECT_EQ(dialog.TimedBox()->IsChecked(), c.timed);
        EXPECT_EQ(dialog.TagBox()->IsChecked(), c.tag);
    }
}

TEST_F(MazeConfigDialogTest, TheBothKindsBitShowsLandAndTimedAndIsStoredWhole)
{
    entry.goalFlags = Dialog::kBothKinds;
    dialog.SyncFromConfig();
    EXPECT_TRUE(dialog.LandBox()->IsChecked());
    EXPECT_TRUE(dialog.TimedBox()->IsChecked());
    // One frame is enough to replace the single combined bit with the separate timed and land
    // flags, without a click.
    Step();
    EXPECT_EQ(entry.goalFlags, Dialog::kTimedAndLand);
}

TEST_F(MazeConfigDialogTest, EveryCameraShotMaySwitchOff)
{
    // Unlike the goal boxes, the shots have no rule that one must stay on. The fourth flag has no
    // click here and stays 0.
    for (Dialog::Shot shot : { Dialog::kWide, Dialog::kMedium, Dialog::kClose })
        ClickOn(*dialog.ShotBox(shot));
    EXPECT_EQ(entry.shotFlags, (std::array<std::uint8_t, 4> { 0, 0, 0, 0 }));
    ClickOn(*dialog.ShotBox(Dialog::kMedium));
    EXPECT_EQ(entry.shotFlags, (std::array<std::uint8_t, 4> { 0, 1, 0, 0 }));
}

TEST_F(MazeConfigDialogTest, GoCloses)
{
    ClickOn(*dialog.GoButton());
    EXPECT_TRUE(dialog.IsClosed());
    // Closing keeps the target, so the owner can still tell which entry was edited.
    EXPECT_EQ(dialog.target, &entry);
}

TEST_F(MazeConfigDialogTest, TimeFormat)
{
    // Seconds are padded to two digits and minutes are not carried into hours: 585 is 9 times 60
    // plus 45, and 3600 shows as 60:00.
    EXPECT_EQ(dialog.FormatTime(65), "1:05");
    EXPECT_EQ(dialog.FormatTime(585), "9:45");
    EXPECT_EQ(dialog.FormatTime(0), "0:00");
    EXPECT_EQ(dialog.FormatTime(3600), "60:00");
}

} // namespace
} // namespace frontend::test
