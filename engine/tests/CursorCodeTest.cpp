/*
 * Tests the pointer steered by keys and its link with buttons, and the ring of typed digits that
 * must first be armed and can then be triggered. The cursor tests run frame by frame: GadgetRig's
 * Frame takes the keys, then the cursor's Update moves the global MousePoint and keeps the picture
 * on the screen. MousePoint is shared between tests, so each cursor test sets it before its first
 * Update.
 */
#include "engine/input/CodeEntry.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "platform/input/ScanCode.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

namespace dik = platform::dik;
using test::GadgetRig;

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override { g.cursor.SetVisual(g.Visual(32, 32, 0, 0)); }
    GadgetRig g;
};

TEST_F(CursorTest, SteeringAcceleratesAndIsBoundByTheFrameTime)
{
    MousePoint = { 100, 100 };
    struct Step {
        std::uint32_t key;
        std::uint32_t frameMs;
        std::int32_t x, y;
    };
    // A new cursor starts at step 0 and gains one a frame; a frame without a direction sets the
    // step to 8; the amount is the frame time, at least 4, at most the step.
    const Step steps[] = {
        { dik::kRight, 30, 100, 100 },
        { dik::kRight, 30, 101, 100 },
        { dik::kRight, 30, 103, 100 },
        { 0, 30, 103, 100 },
        { dik::kRight, 2, 107, 100 },
        { dik::kDown, 30, 107, 108 },
        { dik::kRight, 6, 113, 108 },
    };
    // Traced by step, the first three frames move 0, 1 and 2, to 100, 101 and 103. After the frame
    // without a key the step is 8: 2 ms is raised to 4, 30 ms is held to 8 and 6 ms moves 6.
    for (const Step& step : steps) {
        FrameTime = step.frameMs;
        if (step.key)
            g.Frame({ step.key });
        else
            g.Frame();
        g.cursor.Update();
        EXPECT_EQ(MousePoint.x, step.x) << step.frameMs;
        EXPECT_EQ(MousePoint.y, step.y) << step.frameMs;
    }
    EXPECT_EQ(MouseDelta.x, 6);
}

TEST_F(CursorTest, PointerStaysWhereThePictureFitsTheScreen)
{
    // The picture starts 5 left of and 3 above the point, so on a 640 by 480 screen x runs from 5
    // to 640 - 32 + 5 = 613 and y from 3 to 451.
    Cursor offset(5, 3);
    offset.SetVisual(g.Visual(32, 32, 0, 0));
    struct Case {
        ScreenPoint in, out;
    };
    for (const Case& c : { Case { { 700, 10 }, { 640 - 32 + 5, 10 } }, Case { { 0, 0 }, { 5, 3 } },
             Case { { 300, 479 }, { 300, 480 - 32 + 3 } } }) {
        MousePoint = c.in;
        g.Frame();
        offset.Update();
        EXPECT_EQ(MousePoint.x, c.out.x);
        EXPECT_EQ(MousePoint.y, c.out.y);
        EXPECT_EQ(offset.GetRect().left, c.out.x - 5);
    }
}

TEST_F(CursorTest, PointingPictureFollowsTheHoverTests)
{
    Button button;
    button.SetVisual(g.Visual(40, 20, 200, 200));
    MousePoint = { 210, 210 };
    std::string shown;
    for (int frame = 0; frame < 3; ++frame) {
        // The button updates before the cursor, so that the picture already shows this frame's
        // hover test.
        g.Frame();
        button.Update();
        g.cursor.Update();
        shown += test::AnimOf(g.cursor.Visual());
    }
    MousePoint = { 10, 10 };
    g.Frame();
    button.Update();
    g.cursor.Update();
    shown += test::AnimOf(g.cursor.Visual());
    // Entering: "1"; the frame that turns roll-on into hover makes no test: "0"; then "1"; leaving: "0".
    EXPECT_EQ(shown, "1010");
}

TEST(CodeEntry, ArmsThenTriggersAnywhereInTheRing)
{
    struct Case {
        const char* digits;
        bool armed, triggered;
    };
    const Case cases[] = {
        { "8697", true, false }, { "12386974", true, false }, // other digits before the code
        { "7958", false, false }, // the trigger alone does nothing
        { "86977958", true, true }, { "0000000000000000869", false, false },
        { "00000000000000000086977958", false, false }, // the arming code across the wrap is not seen
    };
    for (const Case& c : cases) {
        CodeEntry entry;
        bool triggered = false;
        for (const char* d = c.digits; *d; ++d) {
            entry.AddDigit(static_cast<std::uint32_t>(*d - '0'));
            // A digit that completes the arming code is not tried as a trigger; only later ones
            // are. With 86977958 the fourth digit arms and the eighth triggers.
            if (entry.IsArmed())
                triggered = triggered || entry.CheckTriggerCode();
            else
                entry.CheckArmCode();
        }
        EXPECT_EQ(entry.IsArmed(), c.armed) << c.digits;
        EXPECT_EQ(triggered, c.triggered) << c.digits;
        EXPECT_LE(entry.Digits().size(), CodeEntry::kDigits);
    }
    CodeEntry entry;
    for (int i = 0; i < 8; ++i)
        entry.AddDigit(static_cast<std::uint32_t>("86977958"[i] - '0'));
    // All eight digits are in before the first check, so the arming code is found although it is
    // not the last one typed.
    EXPECT_TRUE(entry.CheckArmCode());
    entry.Reset();
    EXPECT_FALSE(entry.IsArmed());
    EXPECT_EQ(entry.Digits(), "");
}

} // namespace
} // namespace engine
