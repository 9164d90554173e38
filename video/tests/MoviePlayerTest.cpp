/*
 * Drives MoviePlayer with scripted parts: a source that answers each decode with the next step of
 * its script and then with end of stream, a picture pool, an audio output, a registry and a clock
 * that moves when a test or a wait moves it. One Work call may decode several pictures into the
 * display queue but reports one outcome, so the tests call it repeatedly and compare the order of
 * the statuses. Script steps and options must be set before the call that is to use them.
 */
#include "video/player/MoviePlayer.h"

#include "platform/WinError.h"
#include "video/api/ProductKey.h"
#include "video/player/PlayerOptions.h"
#include "video/tests/PlayerFakes.h"

#include <memory>
#include <vector>

namespace {

using video::MoviePlayer;
using video::PlayerOptions;
using video::WorkReport;
using Step = video::test::ScriptedSource::Step;

class MoviePlayerTest : public ::testing::Test {
protected:
    // Makes the player at first use, so that a test can fill the registry or set the source's
    // width before the player exists.
    MoviePlayer& Player()
    {
        if (!player_)
            player_ = std::make_unique<MoviePlayer>(rig_.services);
        return *player_;
    }
    // Clears the report first; a test that needs to see whether Work keeps or overwrites old
    // values calls the player directly.
    std::uint32_t Work(WorkReport& report)
    {
        report = {};
        return Player().Work(&report);
    }

    // Declared before player_ and so destroyed after it, because the player's destructor still
    // works with the rig's services.
    video::test::PlayerRig rig_;
    std::unique_ptr<MoviePlayer> player_;
};

TEST_F(MoviePlayerTest, SpeedsWithinFourOfZeroStayStopped)
{
    struct Case {
        int speed;
        bool plays;
    };
    // From -4 to 4 a speed counts as 0; 5 is the lowest that plays here.
    const Case cases[] = { { 0, false }, { 4, false }, { -4, false }, { 5, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        video::test::PlayerRig rig;
        rig.source.AddDecoded(0);
        MoviePlayer player(rig.services);
        // The second argument limits how fast the speed changes; 9999 is large enough to reach the
        // speeds used in these tests in one step.
        player.SetPlaySpeed(c.speed, 9999);
        WorkReport report;
        const std::uint32_t status = player.Work(&report);
        if (c.plays) {
            EXPECT_NE(status, video::kWorkStopped);
            EXPECT_GT(rig.source.Calls(), 0);
        } else {
            EXPECT_EQ(status, video::kWorkStopped);
            EXPECT_EQ(report.frameNumber, -1); // no picture on screen yet
            EXPECT_EQ(rig.source.Calls(), 0);
        }
    }
}

// Two conditions decide when the last picture is reported: its display time, 2 x 40 = 80 ms after
// the start, and the audio queue. The picture goes on screen when due, but kWorkShown is held back
// while sound is still queued, since the end of the stream follows it.
TEST_F(MoviePlayerTest, ShowsEachPictureWhenDueAndHoldsTheLastBehindTheAudio)
{
    rig_.audio.output = true;
    rig_.audio.queued = 3;
    rig_.audio.playedPosition = 604'800'000;
    rig_.source.AddDecoded(0); // no stamps: 40 ms a picture, the first two periods after the start
    Player().SetPlaySpeed(100, 9999);
    ASSERT_TRUE(rig_.audio.IsActive());

    WorkReport report;
    EXPECT_EQ(Work(report), video::kStatusTryLater); // decoded, not due, nothing more to decode
    rig_.clock.Advance(80);
    // 77 is a marker: seeing -1 afterwards proves that Work wrote the field.
    report.frameNumber = 77;
    EXPECT_EQ(Player().Work(&report), video::kStatusTryLater); // shown, but held behind the audio
    EXPECT_EQ(report.frameNumber, -1);
    EXPECT_EQ(Work(report), video::kStatusTryLater);
    rig_.audio.queued = 0;
    EXPECT_EQ(Work(report), video::kWorkShown);
    EXPECT_EQ(report.frameNumber, 0);
    EXPECT_EQ(Work(report), video::kStatusEndOfStream);
}

TEST_F(MoviePlayerTest, WithoutAudioTheLastPictureIsReportedAtOnce)
{
    rig_.source.AddDecoded(0);
    Player().SetOptions(PlayerOptions::kAdaptive, 0, nullptr); // paced as fast as allowed
    Player().SetPlaySpeed(100, 9999);
    WorkReport report;
    EXPECT_EQ(Work(report), video::kWorkShown);
    EXPECT_EQ(Work(report), video::kStatusEndOfStream);
}

TEST_F(MoviePlayerTest, ReportsSkippedPicturesAsDroppedBeforeTheNextShown)
{
    // In a step, the third value is the picture number and the fourth its type, so picture 1 of
    // type 3 is skipped first.
    rig_.source.Add({ video::kStatusPictureDropped, -1, 1, 3 });
    rig_.source.Add({ video::kStatusPictureDropped, -1, 2, 2 });
    rig_.source.AddDecoded(3);
    Player().SetOptions(PlayerOptions::kAdaptive, 0, nullptr);
    Player().SetPlaySpeed(100, 9999);
    struct Expected {
        std::uint32_t status;
        std::int32_t frame;
        std::uint8_t type;
    };
    const Expected expected[] = {
        { video::kWorkDropped, 1, 3 },
        { video::kWorkDropped, 2, 2 },
        { video::kWorkShown, 3, 1 },
        { video::kStatusEndOfStream, 3, 1 },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.frame);
        WorkReport report;
        EXPECT_EQ(Work(report), e.status);
        if (e.status != video::kStatusEndOfStream) {
            EXPECT_EQ(report.frameNumber, e.frame);
            EXPECT_EQ(report.type, e.type);
        }
    }
}

// The skipped pictures come after the last decoded one, so no later picture follows to bring out
// their reports; they must still be handed out, one a call, before the end of the stream.
TEST_F(MoviePlayerTest, SkippedPicturesAtTheEndAreReportedInOrder)
{
    rig_.source.AddDecoded(0);
    rig_.source.Add({ video::kStatusPictureDropped, -1, 1, 3 });
    rig_.source.Add({ video::kStatusPictureDropped, -1, 2, 2 });
    Player().SetOptions(PlayerOptions::kAdaptive, 0, nullptr);
    Player().SetPlaySpeed(100, 9999);
    WorkReport report;
    EXPECT_EQ(Work(report), video::kWorkShown);
    EXPECT_EQ(Work(report), video::kWorkDropped);
    EXPECT_EQ(report.frameNumber, 1);
    EXPECT_EQ(report.type, 3);
    EXPECT_EQ(Work(report), video::kWorkDropped);
    EXPECT_EQ(report.frameNumber, 2);
    EXPECT_EQ(report.type, 2);
    EXPECT_EQ(Work(report), video::kStatusEndOfStream);
}

TEST_F(MoviePlayerTest, TryLaterFromTheDecoderKeepsTheCallersFrame)
{
    rig_.source.Add({ video::kStatusTryLater });
    Player().SetPlaySpeed(100, 9999);
    WorkReport report;
    // Values set by the caller survive here, unlike in the case held back behind the audio, where
    // frameNumber becomes -1.
    report.frameNumber = 41;
    report.type = 2;
    EXPECT_EQ(Player().Work(&report), video::kStatusTryLater);
    EXPECT_EQ(report.frameNumber, 41);
    EXPECT_EQ(report.type, 2);
}

// The decoder waits for a picture buffer. While the display queue holds pictures that will go
// back to the pool, or the pool has one free, the host is told to call again; with neither, no
// buffer can ever come and the stream ends with an error instead of "call again" for ever.
TEST_F(MoviePlayerTest, ADecoderWaitingForABufferThatCannotComeEndsTheStream)
{
    struct Case {
        const char* name;
        bool poolHasFree;
        bool pictureQueued;
        std::uint32_t expected;
    };
    const Case cases[] = {
        { "a buffer free", true, false, video::kStatusTryLater },
        { "a picture queued", false, true, video::kStatusTryLater },
        { "nothing free, nothing queued", false, false, video::kWorkNoPictureBuffer },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video::test::PlayerRig rig;
        rig.pool.hasFree = c.poolHasFree;
        if (c.pictureQueued)
            rig.source.AddDecoded(0);
        rig.source.Add({ video::kStatusTryLater });
        MoviePlayer player(rig.services);
        player.SetPlaySpeed(100, 9999);
        WorkReport report;
        EXPECT_EQ(player.Work(&report), c.expected);
        EXPECT_EQ(player.Context().Queue().Depth(), c.pictureQueued ? 1 : 0);
    }
    EXPECT_LT(static_cast<std::int32_t>(video::kWorkNoPictureBuffer), 0); // hosts stop on any error
}

// "Call again" comes after the wait that a host calling again at once would spin through: until
// the display decision shows the head of the queue (due in less than 15 ms; at most 50 ms a
// call), or the shortest wait when no display time says how long (nothing queued while the decoder
// waits for the sound queued ahead; a head paced without the adaptive option, shown once the
// clock has moved on; an audio clock that cannot tell its position).
TEST_F(MoviePlayerTest, CallAgainComesAfterWaitingUntilTheHeadIsDue)
{
    struct Case {
        const char* name;
        bool adaptive;
        bool clockFails;
        std::vector<std::uint32_t> stamps; // one decoded picture each (0: timed by the frame rate)
        int shownBefore; // pictures shown by the calls before the one measured
        std::uint32_t slept;
        std::uint32_t next; // the answer of the call after the wait (0: not looked at)
    };
    const Case cases[] = {
        { "head due in 80 ms: the longest wait", true, false, { 0 }, 0, 50, video::kStatusTryLater },
        { "head due in 40 ms: until due in 14 ms", true, false, { 40 * 90 }, 0, 26, video::kWorkShown },
        { "nothing queued", true, false, {}, 0, 1, video::kStatusEndOfStream },
        { "head without a display time", false, false, { 0, 0 }, 1, 1, video::kWorkShown },
        { "clock that cannot be read", true, true, { 0 }, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video::test::PlayerRig rig;
        rig.audio.output = c.clockFails;
        rig.audio.failing = c.clockFails;
        for (std::size_t n = 0; n < c.stamps.size(); ++n)
            rig.source.AddDecoded(static_cast<std::int32_t>(n), 1, c.stamps[n]);
        rig.source.Add({ video::kStatusTryLater });
        MoviePlayer player(rig.services);
        if (!c.adaptive)
            player.SetOptions(PlayerOptions::kAdaptive, 0, nullptr);
        player.SetPlaySpeed(100, 9999);
        WorkReport report;
        for (int n = 0; n < c.shownBefore; ++n)
            ASSERT_EQ(player.Work(&report), video::kWorkShown);
        const std::uint32_t before = rig.clock.Milliseconds();
        EXPECT_EQ(player.Work(&report), video::kStatusTryLater);
        // The manual clock moves by the length of each wait, so the difference is the time slept.
        EXPECT_EQ(rig.clock.Milliseconds() - before, c.slept);
        if (c.next != 0) {
            EXPECT_EQ(player.Work(&report), c.next);
        }
    }
}

// Step obeys the same rule as Work: an empty queue and no free buffer give an error and not a wait
// without end.
TEST_F(MoviePlayerTest, AStepWaitingForABufferThatCannotComeFails)
{
    rig_.pool.hasFree = false;
    rig_.source.Add({ video::kStatusTryLater });
    WorkReport report;
    EXPECT_EQ(Player().Step(&report), video::kWorkNoPictureBuffer);
}

TEST_F(MoviePlayerTest, StatisticsCountWhatHappenedWhileTheClockRan)
{
    rig_.source.Add({ video::kStatusPictureDropped, -1, 1, 3 });
    rig_.source.AddDecoded(2);
    Player().SetOptions(PlayerOptions::kAdaptive, 0, nullptr);
    Player().Context().Timing().SetAudioDelay(25);
    Player().SetPlaySpeed(100, 9999);
    WorkReport report;
    ASSERT_EQ(Work(report), video::kWorkDropped); // the skipped picture, reported
    ASSERT_EQ(Work(report), video::kWorkShown);
    rig_.clock.Advance(300);
    video::StreamStats stats;
    Player().FillStatistics(stats);
    // The skipped picture counts as decoded as well: one skipped and one shown make 2, of which 1
    // is dropped.
    EXPECT_EQ(stats.decoded, 2);
    EXPECT_EQ(stats.dropped, 1);
    // The two Work calls took no time on the manual clock, so just the 300 ms show.
    EXPECT_EQ(stats.runningTime, 300);
    EXPECT_EQ(stats.audioDelay, 25);
    EXPECT_EQ(Player().Context().Count().perLevel[0], 2);
}

TEST_F(MoviePlayerTest, PauseEmptiesTheQueueAndAnswersTheSpeed)
{
    rig_.source.AddDecoded(0);
    rig_.source.AddDecoded(1);
    rig_.source.Add({ video::kStatusTryLater });
    Player().SetPlaySpeed(100, 9999);
    WorkReport report;
    ASSERT_EQ(Work(report), video::kStatusTryLater);
    ASSERT_EQ(Player().Context().Queue().Depth(), 2);
    int old = 0;
    EXPECT_EQ(Player().Pause(&old), 0u);
    EXPECT_EQ(old, 100);
    EXPECT_TRUE(Player().Context().Queue().Empty());
    // Both queued pictures go back to the pool, or their buffers would be lost to the decoder.
    EXPECT_EQ(rig_.pool.returned.size(), 2u);
    EXPECT_FALSE(rig_.audio.enabled);
    EXPECT_FALSE(Player().Context().Clock().Running());
    EXPECT_EQ(Work(report), video::kWorkStopped);
}

TEST_F(MoviePlayerTest, StepPutsTheNextPictureOnScreenAndKeepsTheLevel)
{
    rig_.source.AddDecoded(5, 2);
    Player().Context().Strategy().SetLevel(12);
    WorkReport report;
    EXPECT_EQ(Player().Step(&report), video::kStatusPictureHandled);
    EXPECT_EQ(report.frameNumber, 5);
    EXPECT_EQ(report.type, 2);
    ASSERT_NE(Player().Context().OnScreen(), nullptr);
    EXPECT_EQ(Player().Context().OnScreen()->frameNumber, 5);
    EXPECT_EQ(Player().Context().Strategy().Level(), 12);
    EXPECT_EQ(rig_.source.LastOptions(), PlayerOptions::kAdaptive);

    // Stepping out of normal play stops it first, so the speed is 0 afterwards even though no
    // picture was left to show.
    Player().SetPlaySpeed(100, 9999);
    EXPECT_EQ(Player().Step(&report), video::kStatusEndOfStream);
    EXPECT_EQ(Player().Speed().Current(), 0);
    EXPECT_EQ(report.frameNumber, 5);
}

TEST_F(MoviePlayerTest, FirstDecodeStartsAtTheSavedLevelForTheWidth)
{
    // The saved level is one byte under a value named after the picture size; it has to be there
    // before the first decode reads it.
    ASSERT_EQ(rig_.registry.Store().WriteBinary(platform::RegistryRoot::LocalMachine,
                  std::string(video::kProductKey) + "Playback Strategy", "176x112", { 6 }),
        platform::winerror::kSuccess);
    rig_.source.width = 176;
    rig_.source.AddDecoded(0);
    rig_.source.AddDecoded(1);
    EXPECT_EQ(Player().DecodeFirst(), video::kStatusPictureHandled);
    // The first decode takes two pictures, and the second is the one left on screen.
    EXPECT_EQ(rig_.source.Calls(), 2);
    EXPECT_EQ(Player().Context().OnScreen()->frameNumber, 1);
    EXPECT_EQ(Player().Context().Strategy().Level(), 6);
}

TEST_F(MoviePlayerTest, RestartForgetsPicturesAndTimingThenDecodesAgain)
{
    rig_.source.AddDecoded(0);
    rig_.source.AddDecoded(1);
    rig_.source.Add({ video::kStatusTryLater });
    Player().SetOptions(PlayerOptions::kNoExactSeek, PlayerOptions::kNoExactSeek, nullptr);
    Player().SetPlaySpeed(100, 9999);
    WorkReport report;
    ASSERT_EQ(Work(report), video::kStatusTryLater);
    ASSERT_EQ(Player().Context().Queue().Depth(), 2);
    rig_.source.AddDecoded(40);
    rig_.source.AddDecoded(41);
    EXPECT_EQ(Player().Restart(), video::kStatusPictureHandled);
    EXPECT_TRUE(Player().Context().Queue().Empty());
    // The pool gets one release of everything, and the source's parse state is reset once.
    EXPECT_EQ(rig_.pool.releaseAlls, 1);
    EXPECT_EQ(rig_.source.parseResets, 1);
    EXPECT_EQ(Player().Context().OnScreen()->frameNumber, 41);
    EXPECT_EQ(Player().Context().Timing().ClockBase(), video::DisplayTiming::kNoTime);
    // The option was set above, but the restart's decode runs with it masked out.
    EXPECT_EQ(rig_.source.LastOptions() & PlayerOptions::kNoExactSeek, 0u);
}

TEST_F(MoviePlayerTest, OptionsAfterOpenTurnAudioOnWithQualityAndKeepTheLevel)
{
    rig_.audio.output = true;
    Player().Context().Strategy().SetLevel(9);
    // The first argument is the mask of bits to change and the second gives their new values:
    // 0x490 with 0x480 sets 0x400 and 0x80, clears 0x10 and leaves other bits as they were.
    Player().SetOptions(0x490, 0x480, nullptr);
    EXPECT_EQ(Player().Options(), 0x480u);
    EXPECT_TRUE(rig_.audio.enabled);
    EXPECT_TRUE(rig_.audio.highQuality);
    EXPECT_EQ(Player().Context().Strategy().Level(), 9);
}

TEST_F(MoviePlayerTest, OptionsFixTheStrategyLevel)
{
    struct Case {
        std::uint32_t values;
        int level;
    };
    // A fixed skip option decides the level even next to the adaptive option; with no option set
    // the level goes to 0, whatever it was before.
    const Case cases[] = {
        { PlayerOptions::kAdaptive | PlayerOptions::kFixedSkipB, 17 },
        { PlayerOptions::kFixedSkipP, 21 },
        { 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        video::test::PlayerRig rig;
        MoviePlayer player(rig.services);
        player.Context().Strategy().SetLevel(9);
        player.SetOptions(0xFFFFFFFF, c.values, nullptr);
        EXPECT_EQ(player.Context().Strategy().Level(), c.level);
        EXPECT_EQ(rig.source.LastOptions(), c.values);
    }
}

TEST_F(MoviePlayerTest, AdaptiveSwitchedOnStartsAtSkipB)
{
    Player().SetOptions(PlayerOptions::kAdaptive, 0, nullptr);
    EXPECT_EQ(Player().Context().Strategy().Level(), 0);
    // Turning the option on starts at 17 and not at the present 0, while 0 remains the best level.
    Player().SetOptions(PlayerOptions::kAdaptive, PlayerOptions::kAdaptive, nullptr);
    EXPECT_EQ(Player().Context().Strategy().Level(), 17);
    EXPECT_EQ(Player().Context().Strategy().BestLevel(), 0);
}

TEST_F(MoviePlayerTest, DoublingTheSpeedRepicksTheLevelAndSilencesTheAudio)
{
    rig_.audio.output = true;
    Player().Context().Strategy().SetLevel(9);
    Player().SetPlaySpeed(100, 9999);
    EXPECT_EQ(Player().Context().Strategy().Level(), 9); // from a stop: no re-pick
    EXPECT_TRUE(rig_.audio.enabled);
    // The audio gets the address of the player's own strategy, which must be taken back before the
    // player goes away.
    EXPECT_EQ(rig_.audio.strategy, &Player().Context().Strategy());
    Player().SetPlaySpeed(200, 9999);
    EXPECT_EQ(Player().Speed().Current(), 200);
    EXPECT_EQ(Player().Context().Strategy().Level(), 17);
    EXPECT_FALSE(rig_.audio.enabled);
}

TEST_F(MoviePlayerTest, SpeedRampsOneStepPerWorkCall)
{
    // Enough steps for the Work calls below, so the stream does not end during the ramp.
    for (int k = 0; k < 4; ++k)
        rig_.source.Add({ video::kStatusTryLater });
    Player().SetOptions(PlayerOptions::kAdaptive, 0, nullptr);
    Player().SetPlaySpeed(30, 5);
    // The first step is taken by SetPlaySpeed itself, and each Work call adds another 10 until 30
    // is reached.
    EXPECT_EQ(Player().Speed().Current(), 10);
    WorkReport report;
    (void)Work(report);
    EXPECT_EQ(Player().Speed().Current(), 20);
    (void)Work(report);
    EXPECT_EQ(Player().Speed().Current(), 30);
    Player().SetOptions(PlayerOptions::kImmediateSpeed, PlayerOptions::kImmediateSpeed, nullptr);
    Player().SetPlaySpeed(250, 5);
    EXPECT_EQ(Player().Speed().Current(), 250);
}

TEST_F(MoviePlayerTest, BackwardPlayIsNeverAdaptiveAndForwardPlayRestoresIt)
{
    // Puts picture 8 on screen, the place to which the decoder returns below; a null report is
    // accepted.
    rig_.source.AddDecoded(8);
    ASSERT_EQ(Player().Step(nullptr), video::kStatusPictureHandled);
    Player().SetPlaySpeed(100, 9999);
    Player().SetPlaySpeed(-100, 9999);
    EXPECT_EQ(Player().Options() & PlayerOptions::kAdaptive, 0u);
    EXPECT_FALSE(rig_.audio.enabled);
    EXPECT_EQ(rig_.audio.flushes, 1);
    Player().SetPlaySpeed(0, 9999);
    // Stopping after backward play positions the decoder forward at the picture on screen.
    EXPECT_EQ(rig_.source.seeks, std::vector<std::int32_t> { 8 });
    EXPECT_EQ(rig_.pool.sweeps, 1);
    // The option dropped for backward play was remembered, so forward play brings it back without
    // a SetOptions call.
    Player().SetPlaySpeed(100, 9999);
    EXPECT_EQ(Player().Options() & PlayerOptions::kAdaptive, PlayerOptions::kAdaptive);
}

TEST_F(MoviePlayerTest, ClosingSavesTheLevelAndDetachesTheStrategyFromTheAudio)
{
    rig_.audio.output = true;
    rig_.source.width = 176;
    Player().SetPlaySpeed(100, 9999);
    Player().Context().Strategy().SetLevel(11);
    // Without this check the null below could come from an audio part that had not been given a
    // strategy.
    ASSERT_NE(rig_.audio.strategy, nullptr);
    // The destructor does the saving and the detaching; the strategy goes away with the player, so
    // a pointer kept by the audio would dangle.
    player_.reset();
    EXPECT_EQ(rig_.audio.strategy, nullptr);
    std::vector<std::uint8_t> saved;
    ASSERT_EQ(rig_.registry.Store().ReadBinary(platform::RegistryRoot::LocalMachine,
                  std::string(video::kProductKey) + "Playback Strategy", "176x112", saved),
        platform::winerror::kSuccess);
    EXPECT_EQ(saved, std::vector<std::uint8_t> { 11 });
}

TEST_F(MoviePlayerTest, FastModeTurnsAudioOffAndLeavesTheRegistryAlone)
{
    Player().SetOptions(PlayerOptions::kFast, PlayerOptions::kFast, nullptr);
    EXPECT_EQ(Player().Options() & PlayerOptions::kAudioOff, PlayerOptions::kAudioOff);
    // Leaving fast mode does not bring the sound back.
    Player().SetOptions(PlayerOptions::kFast, 0, nullptr);
    EXPECT_EQ(Player().Options() & PlayerOptions::kAudioOff, PlayerOptions::kAudioOff);
    // Fast mode has to be on at the close, since that is what keeps level 11 from being saved.
    Player().SetOptions(PlayerOptions::kFast, PlayerOptions::kFast, nullptr);
    Player().Context().Strategy().SetLevel(11);
    player_.reset();
    EXPECT_FALSE(rig_.registry.Exists());
}

} // namespace
