/*
 * Checks when the player shows, drops or holds back the pictures waiting in its display queue.
 * Tests queue pictures with display times relative to a hand-driven clock, call AttemptToDisplay
 * and look at the status, the report, the picture's flags and what went back to the pool. A shown
 * or dropped result is latched, so a test must clear the latch before the next attempt can act.
 * The later tests cover the adaptive and fast modes, in which the strategy level also moves; a
 * higher level is a worse one.
 */
#include "video/player/DecoderContext.h"

#include "video/player/PlayerOptions.h"
#include "video/tests/PlayerFakes.h"

#include <optional>

namespace {

using video::DecoderContext;
using video::PlayerPicture;
using video::WorkReport;

class DecoderContextTest : public ::testing::Test {
protected:
    DecoderContextTest()
    {
        // Normal speed, no options and 25 frames a second, given in hundredths. now_ starts as the
        // player clock's own reading, so display times can be written relative to it.
        speed_.Jump(100);
        context_.SetOptions(0);
        now_ = context_.Clock().Start();
        context_.Timing().SetFrameRate(2500);
    }
    // The pictures are held by pointer, so the vector may grow without moving them; the queue and
    // the returned references rely on that.
    PlayerPicture& Queue(std::int32_t frame, std::int64_t displayTime, std::uint32_t flags = 0)
    {
        pictures_.push_back(std::make_unique<PlayerPicture>());
        PlayerPicture& picture = *pictures_.back();
        picture.frameNumber = frame;
        picture.codingType = 1;
        picture.flags = flags;
        picture.displayTime = displayTime;
        context_.Enqueue(&picture);
        return picture;
    }
    // The fake clock and now_ must move together, or later display times would be relative to the
    // wrong moment.
    void Advance(std::uint32_t ms)
    {
        rig_.clock.Advance(ms);
        now_ += ms;
    }

    // Members are built in this order, and the context needs the rig's services and the speed to
    // exist first.
    video::test::PlayerRig rig_;
    video::PlaySpeed speed_;
    DecoderContext context_ { rig_.services, speed_ };
    std::int64_t now_ = 0;
    std::vector<std::unique_ptr<PlayerPicture>> pictures_;
};

// A head more than 40 ms late is dropped only if the next picture is still more than 15 ms away.
// One due in less than 15 ms is shown, one due in 15 to 3000 ms waits, and one further ahead is
// shown at once.
TEST_F(DecoderContextTest, DecidesByTheHeadsDisplayTime)
{
    struct Case {
        const char* name;
        std::int64_t head; // display time relative to now
        std::optional<std::int64_t> next;
        std::uint32_t expected;
    };
    const Case cases[] = {
        { "41 late, next due later than 15 ms: dropped", -41, 16, video::kWorkDropped },
        { "41 late, next due within 15 ms: shown late", -41, 15, video::kWorkShown },
        { "41 late, nothing behind it: shown", -41, std::nullopt, video::kWorkShown },
        { "40 late: shown", -40, 100, video::kWorkShown },
        { "due in 14 ms: shown", 14, std::nullopt, video::kWorkShown },
        { "due in 15 ms: waits", 15, std::nullopt, 0 },
        { "due in 3000 ms: waits", 3000, std::nullopt, 0 },
        { "more than 3 s ahead: shown at once", 3001, std::nullopt, video::kWorkShown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushing hands waiting pictures to the pool, so it must come before the list of returned
        // ones is emptied. With the latch left set, the next case would only get the previous
        // result again.
        context_.FlushQueue();
        context_.ClearLatches();
        rig_.pool.returned.clear();
        rig_.view.redraws = 0;
        PlayerPicture& head = Queue(7, now_ + c.head);
        if (c.next)
            Queue(8, now_ + *c.next);
        WorkReport report;
        EXPECT_EQ(context_.AttemptToDisplay(&report), c.expected);
        if (c.expected == video::kWorkDropped) {
            EXPECT_EQ(report.frameNumber, 7);
            EXPECT_EQ(rig_.pool.returned, std::vector<PlayerPicture*> { &head });
            EXPECT_EQ(rig_.view.redraws, 0);
        } else if (c.expected == video::kWorkShown) {
            EXPECT_EQ(report.frameNumber, 7);
            EXPECT_EQ(context_.OnScreen(), &head);
            // Comparing the whole word also proves that the queued flag is gone.
            EXPECT_EQ(head.flags, PlayerPicture::kOnScreen);
            EXPECT_EQ(rig_.view.redraws, 1);
        } else {
            EXPECT_EQ(context_.Queue().Head(), &head);
        }
    }
}

// The second attempt repeats the first report and leaves the queue alone, so its depth stays 1.
// Once the latch is taken, frame 4 is looked at; it is due in 1000 ms and waits.
TEST_F(DecoderContextTest, LatchesTheResultUntilTaken)
{
    Queue(3, now_);
    Queue(4, now_ + 1000);
    WorkReport report;
    ASSERT_EQ(context_.AttemptToDisplay(&report), video::kWorkShown);
    WorkReport again;
    EXPECT_EQ(context_.AttemptToDisplay(&again), video::kWorkShown);
    EXPECT_EQ(again.frameNumber, 3);
    EXPECT_EQ(again.queueDepth, 1);
    EXPECT_TRUE(context_.TakeShownLatch());
    EXPECT_EQ(context_.AttemptToDisplay(&again), 0u);
}

TEST_F(DecoderContextTest, ReportsSkippedPicturesBeforeTheHead)
{
    PlayerPicture& head = Queue(10, now_);
    // Two skipped pictures, the oldest a P (type 2) in bit 31, then a B (type 3).
    head.skippedCount = 2;
    // A type is spread over the two words, one bit in each at the same position. Bit 31 has high 1
    // and low 0, which is 2; bit 30 has both set, which is 3.
    head.skippedTypesLow = 1u << 30;
    head.skippedTypesHigh = (1u << 31) | (1u << 30);
    struct Expected {
        std::uint32_t status;
        std::int32_t frame;
        std::uint8_t type;
    };
    // Skipped pictures take the numbers just before the head's: 10 - 2 = 8, then 9. Each attempt
    // reports one of them, and the head's own turn comes after the last.
    const Expected expected[] = {
        { video::kWorkDropped, 8, 2 },
        { video::kWorkDropped, 9, 3 },
        { video::kWorkShown, 10, 1 },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.frame);
        WorkReport report;
        EXPECT_EQ(context_.AttemptToDisplay(&report), e.status);
        EXPECT_EQ(report.frameNumber, e.frame);
        EXPECT_EQ(report.type, e.type);
        context_.ClearLatches();
    }
}

// A display time of -1 means the picture has none. The first is shown although the earliest time
// is 30 ms ahead; the second has to wait for the clock to move on, and the moment it is shown
// becomes the earliest time.
TEST_F(DecoderContextTest, PicturesWithoutTimeShowAsSoonAsThePacingAllows)
{
    Queue(1, -1);
    Queue(2, -1);
    context_.SetEarliestNextDisplay(now_ + 30);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    context_.ClearLatches();
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), 0u); // still the same millisecond
    Advance(1);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    EXPECT_EQ(context_.EarliestNextDisplay(), now_);
}

TEST_F(DecoderContextTest, AnUnreadableClockKeepsThePictureQueued)
{
    // With audio output on, the clock depends on the audio fake, and its failure makes the attempt
    // stop instead of deciding by a wrong time.
    rig_.audio.output = true;
    rig_.audio.failing = true;
    PlayerPicture& head = Queue(1, now_);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkStopped);
    EXPECT_EQ(context_.Queue().Head(), &head);
}

TEST_F(DecoderContextTest, ShownPictureReleasesThePreviousOneUnlessStillNeeded)
{
    PlayerPicture& first = Queue(1, now_);
    ASSERT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    context_.ClearLatches();
    // The decoder still needs a reference picture to predict others, so leaving the screen takes
    // away only its on-screen flag. The second picture has no such flag and goes back to the pool
    // when the third is shown.
    first.flags |= PlayerPicture::kNewestReference;
    PlayerPicture& second = Queue(2, now_);
    ASSERT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    context_.ClearLatches();
    EXPECT_TRUE(rig_.pool.returned.empty()); // a reference stays out of the pool
    EXPECT_EQ(first.flags, PlayerPicture::kNewestReference);
    Queue(3, now_);
    ASSERT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    EXPECT_EQ(rig_.pool.returned, std::vector<PlayerPicture*> { &second });
}

// Queueing the same picture twice keeps one entry and writes a message. A queued picture that lost
// its flag is still shown, with a message of its own.
TEST_F(DecoderContextTest, QueueInconsistenciesAreReported)
{
    PlayerPicture& picture = Queue(1, now_);
    context_.Enqueue(&picture);
    EXPECT_EQ(context_.Queue().Depth(), 1);
    picture.flags &= ~PlayerPicture::kQueued;
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    EXPECT_EQ(rig_.debugger.Texts(),
        (std::vector<std::string> { DecoderContext::kRequeueText, DecoderContext::kUnqueuedText }));
}

// Flushing clears the skip count, so the pictures skipped before this one are not reported when
// its buffer is used again. A reference leaves the queue with its flag and stays out of the pool.
TEST_F(DecoderContextTest, FlushReturnsQueuedPicturesWithoutTheirSkips)
{
    PlayerPicture& plain = Queue(1, now_ + 100);
    PlayerPicture& reference = Queue(2, now_ + 140, PlayerPicture::kPreviousReference);
    plain.skippedCount = 3;
    context_.FlushQueue();
    EXPECT_TRUE(context_.Queue().Empty());
    EXPECT_EQ(rig_.pool.returned, std::vector<PlayerPicture*> { &plain });
    EXPECT_EQ(plain.skippedCount, 0);
    EXPECT_EQ(plain.flags, 0u);
    EXPECT_EQ(reference.flags, PlayerPicture::kPreviousReference);
}

TEST_F(DecoderContextTest, AdaptiveWithoutAudioStepsByQueueDepth)
{
    context_.SetOptions(video::PlayerOptions::kAdaptive);
    video::StrategyManager& strategy = context_.Strategy();
    // Starting in the middle leaves room for a step in either direction.
    strategy.SetLevel(9);
    Queue(1, now_ + 500);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), 0u);
    EXPECT_EQ(strategy.Level(), 10); // a short queue: worse
    Advance(80);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), 0u);
    EXPECT_EQ(strategy.Level(), 10); // checked again only after 80 ms
    // Six pictures now wait, all more than 400 ms ahead, so the attempt shows nothing and only the
    // level can change.
    for (int k = 0; k < 5; ++k)
        Queue(2 + k, now_ + 600 + 40 * k);
    // This makes 81 ms since the last check; at exactly 80 the level was left alone.
    Advance(1);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), 0u);
    EXPECT_EQ(strategy.Level(), 9); // a long queue: better
    EXPECT_EQ(rig_.debugger.Texts(), std::vector<std::string> { video::StrategyManager::kImprovingText });
}

// The strategy weighs the audio queue against the display queue's span: the smallest span in ms
// (newest minus oldest display time) since the filter last took one, after queueing and showing.
TEST_F(DecoderContextTest, HandsTheStrategyTheSmallestQueueSpanSinceItWasTaken)
{
    video::StrategyManager& strategy = context_.Strategy();
    // A second manager gets the expected spans by hand. If its filter output matches, the context
    // must have handed over the same spans.
    video::StrategyManager expected(rig_.registry.Store(), rig_.debugger);
    strategy.SetLevel(0); // spans from 800 to 1200 ms then count as measured
    expected.SetLevel(0);
    const auto filterBoth = [&](std::int32_t span) {
        strategy.Filter(10);
        expected.RecordSpan(span);
        expected.Filter(10);
        EXPECT_EQ(strategy.StageState(video::StrategyManager::Stage::One).output,
            expected.StageState(video::StrategyManager::Stage::One).output);
    };
    Queue(1, now_);
    Queue(2, now_ + 100);
    Queue(3, now_ + 1000);
    filterBoth(0); // one picture alone spans nothing
    // The span grows to 1100 and falls to 1000 when the head leaves. The smaller value counts,
    // although it came last.
    Queue(4, now_ + 1100);
    ASSERT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    filterBoth(1000); // 1100 - 100 once the head is shown
    // The queue now runs from 100 to 1150, which is 1050.
    Queue(5, now_ + 1150);
    filterBoth(1050);
    filterBoth(1050); // nothing new: the last measurement again
}

TEST_F(DecoderContextTest, AdaptiveWithDryAudioAndNoFreeBufferShowsAtOnce)
{
    context_.SetOptions(video::PlayerOptions::kAdaptive);
    rig_.audio.output = true;
    rig_.audio.enabled = true;
    (void)context_.Clock().Start();
    // Due in 2000 ms, the picture would normally wait. Empty audio alone does not change that;
    // only when no buffer is free either is it shown early.
    Queue(1, now_ + 2000);
    rig_.audio.queued = 0;
    rig_.pool.hasFree = true;
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), 0u);
    rig_.pool.hasFree = false;
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
}

// The picture's own time is ignored: at 5000 ms ahead the normal rule would show it at once, yet
// it waits for the pacing. After 90 ms the earliest time is 10 ms away, which is near enough.
TEST_F(DecoderContextTest, FastModePacesByTheEarliestNextDisplayTime)
{
    context_.SetOptions(video::PlayerOptions::kFast);
    context_.SetEarliestNextDisplay(now_ + 100);
    PlayerPicture& head = Queue(1, now_ + 5000);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), 0u);
    EXPECT_EQ(head.flags & PlayerPicture::kExamined, PlayerPicture::kExamined);
    Advance(90);
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    // The next time counts from the moment of showing, not from the planned one, which would give
    // 50 ms from now.
    EXPECT_EQ(context_.EarliestNextDisplay(), now_ + 40); // one frame at 25 a second
    EXPECT_EQ(rig_.view.redraws, 0);
}

TEST_F(DecoderContextTest, FastModeGoesWorseWhenPicturesKeepComingLate)
{
    context_.SetOptions(video::PlayerOptions::kFast);
    video::StrategyManager& strategy = context_.Strategy();
    strategy.SetLevel(3);
    context_.SetEarliestNextDisplay(now_);
    Queue(1, 0);
    // The average moves by a tenth of the new value, 60 / 10 = 6, and that is enough for one step
    // from level 3 to 4.
    Advance(60); // 60 ms late: the lateness average reaches 6
    EXPECT_EQ(context_.AttemptToDisplay(nullptr), video::kWorkShown);
    EXPECT_EQ(strategy.Level(), 4);
}

} // namespace
