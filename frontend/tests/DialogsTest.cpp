/*
 * Runs the quit, escape, continue and exit dialogs without a window, from opening through a click
 * or a timeout to closing, and checks their answers, button positions and pictures. A frame feeds
 * the simulated devices first and updates the dialog second, as a caller's loop would. Most
 * dialogs are opened several times in one test, because an answer left from the last opening has
 * to be gone at the next. The low-resolution layouts hang on global switches, a different one for
 * the quit dialog than for the escape dialog, set before the dialog is built.
 */
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/dialogs/EscapeDialog.h"
#include "frontend/dialogs/ExitDialog.h"
#include "frontend/dialogs/QuitDialog.h"
#include "frontend/menus/ContinueDialog.h"

#include <gtest/gtest.h>
#include <utility>

namespace frontend::test {
namespace {

using engine::test::AnimOf;

// The dialogs' pictures as plain bitmaps of their sizes, on a 640x480 screen with the headless
// mouse.
class DialogsTest : public testing::Test {
protected:
    DialogsTest()
    {
        // The sizes matter and the contents do not: the buttons' rectangles and the pointer's
        // target come from them, while each picture is one flat colour.
        const std::pair<const char*, std::pair<int, int>> pictures[] = {
            { "escape.BMP", { 280, 300 } },
            { "quit.BMP", { 322, 130 } },
            { "continue.BMP", { 300, 296 } },
            { "exit.BMP", { 400, 240 } },
            { "yup.bmp", { 100, 30 } },
            { "yup02.bmp", { 100, 30 } },
            { "nope.bmp", { 100, 30 } },
            { "nope02.bmp", { 100, 30 } },
            { "conty1.bmp", { 100, 30 } },
            { "conty2.bmp", { 100, 30 } },
            { "contn1.bmp", { 100, 30 } },
            { "contn2.bmp", { 100, 30 } },
            { "resume01.bmp", { 180, 30 } },
            { "resume02.bmp", { 180, 30 } },
            { "resume03.bmp", { 180, 30 } },
            { "menu01.bmp", { 180, 30 } },
            { "menu02.bmp", { 180, 30 } },
            { "game01.bmp", { 180, 30 } },
            { "game02.bmp", { 180, 30 } },
        };
        // Full size, and half size for the low-resolution art.
        for (const auto& [name, size] : pictures) {
            gadgets.rig.test.folder.Write(
                name, testsupport::Bmp24(size.first, size.second, [](int, int) { return 0x405080u; }));
            // All sizes in the table are even, so the halves are exact: the quit picture's 322 by
            // 130 becomes 161 by 65.
            gadgets.rig.test.folder.Write(std::string("lowres/") + name,
                testsupport::Bmp24(size.first / 2, size.second / 2, [](int, int) { return 0x405080u; }));
        }
    }

    // One frame of the caller's loop: the devices, then the dialog.
    void Frame(engine::kaDialogBox& dialog, bool button = false)
    {
        // The devices come first so that the dialog sees this frame's pointer and button, not
        // those of the frame before.
        gadgets.Frame({}, button);
        dialog.Update();
    }
    // Moves the pointer onto the button and clicks it, as a player does, until the dialog closes.
    void Click(engine::kaDialogBox& dialog, engine::Gadget2D& button)
    {
        engine::test::PointAt(button);
        // Three frames without a press let the hover take hold before the button goes down for a
        // single frame.
        for (int i = 0; i < 3; ++i)
            Frame(dialog);
        Frame(dialog, true);
        // The release gets up to three frames, as a button may act later than its press. A dialog
        // that stays open is not reported here; the callers check that it closed.
        for (int i = 0; i < 3 && !dialog.IsClosed(); ++i)
            Frame(dialog);
    }
    static std::pair<int, int> At(const engine::Gadget2D& button)
    {
        // Only the top left corner is compared, so a button of the wrong size passes the layout
        // tests.
        const engine::InclusiveRect r = button.GetRect();
        return { r.left, r.top };
    }

    engine::test::GadgetRig gadgets;
};

TEST_F(DialogsTest, QuitDialogAnswersAndResetsOnOpening)
{
    QuitDialog dialog;
    EXPECT_TRUE(dialog.IsClosed());
    dialog.Activate();
    // Yes comes first so that the second opening has an answer other than the default to reset.
    for (const auto& [button, answer] : { std::pair { dialog.Yup(), QuitDialog::kYes },
             std::pair { dialog.Nope(), QuitDialog::kNo }, std::pair { dialog.Yup(), QuitDialog::kYes } }) {
        dialog.Open();
        EXPECT_EQ(dialog.Answer(), QuitDialog::kNo);
        EXPECT_FALSE(dialog.IsClosed());
        // The preferred button is highlighted and the pointer is on it.
        EXPECT_STREQ(AnimOf(dialog.Yup()->Visual()), engine::Button::kHighlightAnim);
        // The third opening finds the pointer on the other button, where the click before left it,
        // so opening has to move it back.
        EXPECT_TRUE(dialog.Yup()->IsMouseOver());
        Click(dialog, *button);
        EXPECT_TRUE(dialog.IsClosed());
        EXPECT_EQ(dialog.Answer(), answer);
    }
}

TEST_F(DialogsTest, QuitDialogLayoutFollowsTheLowResolutionArt)
{
    // The low-resolution layout has numbers of its own and is not the large one halved: x goes
    // from 217 to 108, but y from 87 to 36, where half would be 43.
    for (const auto& [small, yup, nope] : { std::tuple { false, std::pair { 5, 87 }, std::pair { 217, 87 } },
             std::tuple { true, std::pair { 2, 36 }, std::pair { 108, 36 } } }) {
        engine::LowResolutionActive = small;
        QuitDialog dialog;
        dialog.Activate();
        EXPECT_EQ(At(*dialog.Yup()), yup);
        EXPECT_EQ(At(*dialog.Nope()), nope);
    }
}

TEST_F(DialogsTest, EscapeDialogResultsWithQuitGameTestedFirst)
{
    EscapeDialog dialog;
    dialog.Activate();
    // Centred before the first click, because the clicks aim at where the buttons lie at that
    // moment.
    dialog.CenterOnScreen();
    // Each quit is followed by a resume, so the default result is checked right after both of the
    // other results.
    for (const auto& [button, result] : { std::pair { dialog.QuitToMenu(), EscapeDialogResult::kQuitToMenu },
             std::pair { dialog.Resume(), EscapeDialogResult::kResume },
             std::pair { dialog.QuitGame(), EscapeDialogResult::kQuitGame },
             std::pair { dialog.Resume(), EscapeDialogResult::kResume } }) {
        dialog.Open();
        EXPECT_EQ(dialog.Result(), EscapeDialogResult::kResume);
        EXPECT_STREQ(AnimOf(dialog.Resume()->Visual()), engine::Button::kHighlightAnim);
        Click(dialog, *button);
        EXPECT_TRUE(dialog.IsClosed());
        EXPECT_EQ(dialog.Result(), result);
    }
}

TEST_F(DialogsTest, EscapeDialogLayoutFollowsTheLowResolutionMode)
{
    // Here too only x is halved, from 50 to 25. The rows 64, 155 and 251 become 27, 66 and 106,
    // not 32, 77 and 125.
    for (const auto& [small, x, ys] : { std::tuple { false, 50, std::array { 64, 155, 251 } },
             std::tuple { true, 25, std::array { 27, 66, 106 } } }) {
        engine::TheDisplayOptions.lowResolution = small;
        EscapeDialog dialog;
        dialog.Activate();
        EXPECT_EQ(At(*dialog.Resume()), std::pair(x, ys[0]));
        EXPECT_EQ(At(*dialog.QuitToMenu()), std::pair(x, ys[1]));
        EXPECT_EQ(At(*dialog.QuitGame()), std::pair(x, ys[2]));
    }
}

TEST_F(DialogsTest, ADisabledResumeShowsItsDisabledPicture)
{
    EscapeDialog dialog;
    dialog.Activate();
    dialog.Open();
    // Disabled after opening, when the button already shows its highlight, so the disabled picture
    // has to replace that one.
    dialog.Resume()->Disable();
    EXPECT_STREQ(AnimOf(dialog.Resume()->Visual()), engine::Button::kDisabledAnim);
}

TEST_F(DialogsTest, ContinueDialogResultsAndItsShiftedHighlight)
{
    ContinueDialog dialog(nullptr);
    dialog.Activate();
    EXPECT_EQ(At(*dialog.SkipMaze()), std::pair(75, 259));
    EXPECT_EQ(At(*dialog.DontSkip()), std::pair(196, 256));
    // The hover is set by hand, without pointer or frames, because only the shift of the rectangle
    // from 256 to 259 is wanted.
    dialog.DontSkip()->RollOn();
    EXPECT_EQ(At(*dialog.DontSkip()), std::pair(196, 259)) << "the highlighted picture stands 3 pixels lower";
    dialog.DontSkip()->RollOff();
    for (const auto& [button, result] : { std::pair { dialog.SkipMaze(), ContinueDialog::kSkip },
             std::pair { dialog.DontSkip(), ContinueDialog::kDontSkip } }) {
        dialog.Open();
        // On the second pass the last result was the skip, so this shows that opening puts the
        // default back.
        EXPECT_EQ(dialog.Result(), ContinueDialog::kDontSkip);
        Click(dialog, *button);
        EXPECT_TRUE(dialog.IsClosed());
        EXPECT_EQ(dialog.Result(), result);
    }
}

TEST_F(DialogsTest, ExitDialogClosesOnlyAfterMoreThanFiveSeconds)
{
    // The second start lies 4096 ms before the 32-bit clock wraps to zero. The time shown has to
    // be taken as an unsigned difference from the opening; a comparison with a computed end time
    // would go wrong once that end has wrapped.
    for (const std::uint32_t start : { 1000u, 0xFFFFF000u }) {
        gadgets.rig.test.clock->Set(start);
        ExitDialog dialog;
        dialog.Activate();
        dialog.Open();
        // Exactly the show time is not enough; the dialog closes one millisecond later.
        gadgets.rig.test.clock->Set(start + ExitDialog::kShowMs);
        dialog.Update();
        EXPECT_FALSE(dialog.IsClosed()) << start;
        gadgets.rig.test.clock->Set(start + ExitDialog::kShowMs + 1);
        dialog.Update();
        EXPECT_TRUE(dialog.IsClosed()) << start;
    }
}

} // namespace
} // namespace frontend::test
