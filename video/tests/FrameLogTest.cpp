/*
 * Checks the per-frame log from three sides: which frame numbers get a record, how records turn
 * into text, and what the display path writes into them. The first two tests fill a log directly.
 * The last one runs a decoder context on a hand-advanced clock, where pictures are logged as
 * decoded, queued, and then shown or dropped by time.
 */
#include "video/player/FrameLog.h"

#include "video/player/DecoderContext.h"
#include "video/tests/PlayerFakes.h"

namespace {

using video::FrameLog;

TEST(FrameLog, KeepsOnlyFramesZeroTo1399)
{
    FrameLog log;
    EXPECT_NE(log.Record(0), nullptr);
    EXPECT_NE(log.Record(1399), nullptr);
    // Out-of-range frames yield null, so a caller must check the pointer before writing through
    // it.
    EXPECT_EQ(log.Record(1400), nullptr);
    EXPECT_EQ(log.Record(-1), nullptr);
}

TEST(FrameLog, FormatsEachLoggedFrameByWhatHappenedToIt)
{
    FrameLog log;
    *log.Record(0) = { .queue = 5,
        .target = 80,
        .handle = 81,
        .safe = 80,
        .lastQueued = 80,
        .queueSizeParsed = 1,
        .queueSizeHandled = 0,
        .videoStamp = 9000,
        .audioStamp = 8000,
        .strategy = "1/2 B",
        .audioBlocks = 12,
        .type = 1 };
    *log.Record(2) = {
        .queue = 30, .discard = 170, .target = 120, .queueSizeHandled = 2, .skip = 1, .strategy = "None0", .type = 3
    };
    *log.Record(3) = { .queue = 31, .target = 160, .audioBlocks = -1, .type = 9 };
    const std::string expected = std::string(FrameLog::kHeader)
        + "DISPLAY\t    0\t   I\t   9000\t   8000\t     80\t      5\t     81\t      1\t      0\t     12\t    0\t "
          " 1/2 B\t     80\t     80\n"
          "DISCARD\t    2\t   B\t      0\t      0\t    120\t     30\t    170\t      0\t      2\t      0\t    1\t "
          " None0\t      0\t      0\n"
          "NOPARSE\t    3\t   ?\t      0\t      0\t      0\t     31\t      0\t      0\t      0\t     -1\t    0\t "
          "  ????\t      0\t      0\n"
          "1 Frames Discarded\n";
    EXPECT_EQ(log.Format(), expected);
}

TEST(FrameLog, TheDisplayDecisionLogsShownAndDroppedFrames)
{
    video::test::PlayerRig rig;
    video::PlaySpeed speed;
    speed.Jump(100);
    video::DecoderContext context(rig.services, speed);
    context.SetOptions(0);
    const std::int64_t base = context.Clock().Start();
    // Logged times are relative to this base, which is why the late picture's target reads -100
    // below.
    context.Timing().SetClockBase(base);
    video::PlayerPicture late { .frameNumber = 4, .codingType = 2, .displayTime = base - 100 };
    video::PlayerPicture next { .frameNumber = 5, .codingType = 3, .displayTime = base + 100 };
    video::PlayerPicture beyond { .frameNumber = 1500, .codingType = 1, .displayTime = base + 200 };
    for (video::PlayerPicture* picture : { &late, &next, &beyond }) {
        context.LogDecoded(*picture);
        context.Enqueue(picture);
    }
    // At base + 1 the first picture is 101 overdue and is dropped. The next two advances reach
    // base + 100 and base + 200, exactly when the others are due.
    rig.clock.Advance(1);
    ASSERT_EQ(context.AttemptToDisplay(nullptr), video::kWorkDropped);
    context.ClearLatches();
    rig.clock.Advance(99);
    ASSERT_EQ(context.AttemptToDisplay(nullptr), video::kWorkShown);
    context.ClearLatches();
    rig.clock.Advance(100);
    ASSERT_EQ(context.AttemptToDisplay(nullptr), video::kWorkShown); // frame 1500: played, not logged

    const std::string text = context.Log().Format();
    EXPECT_NE(text.find("DISCARD\t    4\t   P\t      0\t      0\t   -100\t"), std::string::npos) << text;
    EXPECT_NE(text.find("DISPLAY\t    5\t   B\t      0\t      0\t    100\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("1500"), std::string::npos);
    EXPECT_NE(text.find("1 Frames Discarded\n"), std::string::npos);
}

} // namespace
