#include "video/strategy/StrategyManager.h"

#include "platform/WinError.h"
#include "platform/sound/WaveOutFake.h"
#include "video/api/ProductKey.h"
#include "video/audio/AudioDevice.h"
#include "video/tests/PlayerTestSupport.h"

#include <bit>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using platform::RegistryRoot;
using video::StrategyManager;
using Stage = video::StrategyManager::Stage;

std::string StrategyKey()
{
    return std::string(video::kProductKey) + "Playback Strategy";
}

class StrategyManagerTest : public ::testing::Test {
protected:
    void WriteValue(const char* name, std::vector<std::uint8_t> bytes)
    {
        ASSERT_EQ(registry_.Store().WriteBinary(RegistryRoot::LocalMachine, StrategyKey(), name, bytes),
            platform::winerror::kSuccess);
    }
    std::optional<std::vector<std::uint8_t>> ReadValue(const char* name)
    {
        std::vector<std::uint8_t> bytes;
        if (registry_.Store().ReadBinary(RegistryRoot::LocalMachine, StrategyKey(), name, bytes)
            != platform::winerror::kSuccess)
            return std::nullopt;
        return bytes;
    }
    video::test::TempRegistry registry_;
    video::test::RecordingDebugger debugger_;
};

TEST_F(StrategyManagerTest, WorseAndBetterFollowTheNormalAndFastTables)
{
    struct Case {
        bool fast;
        int from;
        int worse;
        int better;
    };
    const Case cases[] = {
        { false, 0, 1, 0 },
        { false, 1, 2, 0 },
        { false, 9, 10, 8 },
        { false, 16, 17, 15 },
        { false, 17, 18, 16 },
        { false, 18, 18, 17 }, // the normal table never goes past 18 by itself
        { false, 19, 18, 18 },
        { false, 20, 18, 18 },
        { false, 22, 18, 18 },
        { true, 17, 18, 16 },
        { true, 18, 19, 17 }, // the fast table climbs to 22
        { true, 19, 20, 18 },
        { true, 20, 21, 19 },
        { true, 21, 22, 20 },
        { true, 22, 22, 21 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.fast ? " fast" : " normal"));
        StrategyManager manager(registry_.Store(), debugger_);
        manager.UseFastTable(c.fast);
        manager.SetLevel(c.from);
        manager.Worse();
        EXPECT_EQ(manager.Level(), c.worse);
        manager.SetLevel(c.from);
        manager.Better();
        EXPECT_EQ(manager.Level(), c.better);
    }
}

TEST(StrategyLevelTables, PatternsStartAtTheirHighestBitAndCostsNeverFall)
{
    for (const video::StrategyLevelTable* table : { &video::kNormalStrategyLevels, &video::kFastStrategyLevels }) {
        for (int level = 0; level < video::kStrategyLevelCount; ++level) {
            SCOPED_TRACE(level);
            const video::StrategyLevel& row = (*table)[static_cast<std::size_t>(level)];
            EXPECT_EQ(std::popcount(row.bSkipStartBit), 1);
            if (row.bSkipMask != 0) {
                EXPECT_EQ(std::bit_floor(row.bSkipMask), row.bSkipStartBit);
            }
            EXPECT_LE(row.better, level);
            if (level > 0) {
                EXPECT_GE(row.cost, (*table)[static_cast<std::size_t>(level - 1)].cost);
            }
            if (level <= 17) { // the fast table differs only above 17
                const video::StrategyLevel& fast = video::kFastStrategyLevels[static_cast<std::size_t>(level)];
                EXPECT_EQ(row.worse, level + 1);
                EXPECT_EQ(std::tie(row.better, row.worse, row.bSkipMask, row.bSkipStartBit, row.cost),
                    std::tie(fast.better, fast.worse, fast.bSkipMask, fast.bSkipStartBit, fast.cost));
                EXPECT_STREQ(row.name, fast.name);
            }
        }
    }
}

TEST_F(StrategyManagerTest, LevelCarriesItsSkipPatternAndLowersTheBest)
{
    StrategyManager manager(registry_.Store(), debugger_);
    manager.SetLevel(12);
    EXPECT_EQ(manager.BSkipMask(), 0x35Du);
    EXPECT_EQ(manager.BSkipStartBit(), 0x200u);
    EXPECT_EQ(manager.BestLevel(), 0); // a worse level leaves the best level alone
    manager.SetBestLevel(15);
    manager.SetLevel(4);
    EXPECT_EQ(manager.BestLevel(), 4);
    EXPECT_EQ(manager.BSkipMask(), 0x80200u);
    EXPECT_EQ(manager.BSkipStartBit(), 0x80000u);
}

TEST_F(StrategyManagerTest, WorseRaisesTheBestToTheLastImprovedLevel)
{
    StrategyManager manager(registry_.Store(), debugger_);
    manager.SetLevel(12);
    manager.SetBestLevel(5);
    manager.Better(); // 11 becomes the last improved level
    manager.Worse();
    EXPECT_EQ(manager.Level(), 12);
    EXPECT_EQ(manager.BestLevel(), 11);
}

TEST_F(StrategyManagerTest, ReadsSavedLevelsFromTheRegistry)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> generic;
        std::vector<std::uint8_t> small;
        int generalLevel;
        int smallLevel;
    };
    const Case cases[] = {
        { "no values", {}, {}, 9, 9 },
        { "both", { 3 }, { 12 }, 3, 12 },
        { "capped", { 200 }, { 18 }, 17, 17 },
        { "two bytes ignored", { 4, 0 }, {}, 9, 9 },
        { "small falls back to generic", { 5 }, {}, 5, 5 },
        { "empty value ignored", {}, { 1, 2 }, 9, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)registry_.Store().DeleteKey(RegistryRoot::LocalMachine, StrategyKey());
        if (!c.generic.empty())
            WriteValue("generic", c.generic);
        if (!c.small.empty())
            WriteValue("176x112", c.small);
        StrategyManager manager(registry_.Store(), debugger_);
        EXPECT_EQ(manager.SavedLevel(352), c.generalLevel);
        EXPECT_EQ(manager.SavedLevel(176), c.smallLevel);
        manager.LoadLevel(176);
        EXPECT_EQ(manager.Level(), c.smallLevel);
        EXPECT_EQ(manager.BestLevel(), c.smallLevel);
    }
}

TEST_F(StrategyManagerTest, IgnoresAValueOfAnotherType)
{
    ASSERT_EQ(registry_.Store().WriteDword(RegistryRoot::LocalMachine, StrategyKey(), "generic", 3),
        platform::winerror::kSuccess);
    StrategyManager manager(registry_.Store(), debugger_);
    EXPECT_EQ(manager.SavedLevel(320), 9);
}

TEST_F(StrategyManagerTest, SavesTheLevelReachedPerWidth)
{
    {
        StrategyManager manager(registry_.Store(), debugger_);
        manager.LoadLevel(352);
        EXPECT_EQ(manager.Level(), 9);
        manager.Worse();
        manager.SaveLevel(352);
        manager.Save();
    }
    EXPECT_EQ(ReadValue("Generic"), std::vector<std::uint8_t> { 10 });
    EXPECT_EQ(ReadValue("176x112"), std::vector<std::uint8_t> { 9 });
    StrategyManager next(registry_.Store(), debugger_);
    next.LoadLevel(352);
    EXPECT_EQ(next.Level(), 10);
}

TEST_F(StrategyManagerTest, StoppedSavingLeavesTheRegistryUntouched)
{
    StrategyManager manager(registry_.Store(), debugger_);
    manager.SetLevel(14);
    manager.SaveLevel(176);
    manager.StopSaving(true);
    manager.Save();
    EXPECT_FALSE(registry_.Exists());
}

TEST_F(StrategyManagerTest, NamesLevelsOfTheTableInForce)
{
    StrategyManager manager(registry_.Store(), debugger_);
    EXPECT_STREQ(manager.LevelName(0), "None0");
    EXPECT_STREQ(manager.LevelName(17), "SkipB");
    EXPECT_STREQ(manager.LevelName(21), "2nd P");
    EXPECT_STREQ(manager.LevelName(23), "????");
    EXPECT_STREQ(manager.LevelName(-1), "????");
    manager.UseFastTable(true);
    EXPECT_STREQ(manager.LevelName(21), "SkipP");
    EXPECT_STREQ(manager.LevelName(22), "1/2 I");
}

TEST_F(StrategyManagerTest, StartsWithScaledFilterStages)
{
    StrategyManager manager(registry_.Store(), debugger_);
    const auto one = manager.StageState(Stage::One);
    EXPECT_EQ(one.output, -22400);
    EXPECT_EQ(one.integrator, -22400);
    EXPECT_EQ(one.previousOutput, -22400);
    EXPECT_EQ(manager.StageState(Stage::Two).integrator, 0);
    manager.ResetFilter(Stage::Two, 3);
    EXPECT_EQ(manager.StageState(Stage::Two).output, 3 << 7);
}

// Values worked out by hand from the filter equations, step by step.
TEST_F(StrategyManagerTest, FilterFollowsTheGoldenSequence)
{
    struct Step {
        int queueLevel;
        std::int32_t span; // kNoSpan: no new measurement, the last one is used
        std::int32_t out1, int1, out2, int2;
    };
    const Step steps[] = {
        { 10, StrategyManager::kNoSpan, -21190, -20490, 663, 663 },
        { 10, 950, -19986, -18645, 1278, 1258 },
        { 4, StrategyManager::kNoSpan, -18423, -16499, 1835, 1776 },
        { 0, 1500, -16491, -14051, 2324, 2210 },
        { 30, 700, -17382, -14502, 2834, 2651 },
    };
    StrategyManager manager(registry_.Store(), debugger_);
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(index++);
        if (s.span != StrategyManager::kNoSpan)
            manager.RecordSpan(s.span);
        manager.Filter(s.queueLevel);
        const auto one = manager.StageState(Stage::One);
        const auto two = manager.StageState(Stage::Two);
        EXPECT_EQ(one.output, s.out1);
        EXPECT_EQ(one.integrator, s.int1);
        EXPECT_EQ(two.output, s.out2);
        EXPECT_EQ(two.integrator, s.int2);
    }
}

TEST_F(StrategyManagerTest, SpanKeepsTheSmallestUntilTaken)
{
    StrategyManager a(registry_.Store(), debugger_);
    StrategyManager b(registry_.Store(), debugger_);
    a.RecordSpan(1100);
    a.RecordSpan(950);
    a.RecordSpan(1000);
    b.RecordSpan(950);
    a.Filter(10);
    b.Filter(10);
    EXPECT_EQ(a.StageState(Stage::One).output, b.StageState(Stage::One).output);
}

TEST_F(StrategyManagerTest, AdjustStepsByTheFilterOutputs)
{
    struct Case {
        const char* name;
        int level;
        int best;
        bool hold;
        std::int32_t stage1; // integrator >> 5 after the reset
        std::int32_t stage2; // integrator >> 7 after the reset
        int expectedLevel;
        int expectedBest;
        bool reported;
    };
    const Case cases[] = {
        { "falling behind", 9, 9, false, 17, 0, 10, 9, false },
        { "at the limit", 9, 9, false, 16, 0, 9, 9, false },
        { "falling behind while held", 9, 9, true, 17, 0, 9, 9, false },
        { "steady, not enough", 12, 9, false, 0, 45, 12, 9, false },
        { "well ahead of the best", 12, 9, false, 0, 46, 11, 9, true },
        { "near the best, not enough", 10, 9, false, 0, 90, 10, 9, false },
        { "near the best", 10, 9, false, 0, 91, 9, 9, true },
        { "at the best", 9, 9, false, 0, 91, 8, 8, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video::test::RecordingDebugger debugger;
        StrategyManager manager(registry_.Store(), debugger);
        manager.SetLevel(c.level);
        manager.SetBestLevel(c.best);
        manager.SetHold(c.hold);
        manager.ResetFilter(Stage::One, c.stage1);
        manager.ResetFilter(Stage::Two, c.stage2);
        manager.Adjust();
        EXPECT_EQ(manager.Level(), c.expectedLevel);
        EXPECT_EQ(manager.BestLevel(), c.expectedBest);
        EXPECT_EQ(debugger.Texts().size(), c.reported ? 1u : 0u);
        if (c.expectedLevel > c.level) {
            EXPECT_EQ(manager.StageState(Stage::One).integrator, -67 << 5);
            EXPECT_EQ(manager.StageState(Stage::Two).integrator, 0);
        } else if (c.expectedLevel < c.level) {
            EXPECT_EQ(manager.StageState(Stage::One).integrator, 0);
            EXPECT_EQ(manager.StageState(Stage::Two).integrator, 0);
        }
    }
}

// Starved audio makes the level worse step by step; plentiful audio brings it back.
TEST_F(StrategyManagerTest, FilterAndAdjustFollowTheGoldenLevelSequence)
{
    const int expected[] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12,
        12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 11, 11, 11 };
    StrategyManager manager(registry_.Store(), debugger_);
    manager.LoadLevel(352);
    std::vector<int> levels;
    for (int k = 0; k < 40; ++k) {
        manager.RecordSpan(900);
        manager.Filter(k < 20 ? 0 : 40);
        manager.Adjust();
        levels.push_back(manager.Level());
    }
    EXPECT_EQ(levels, std::vector<int>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(debugger_.Texts(), std::vector<std::string> { StrategyManager::kImprovingText });
}

// The audio queue level a level needs: the span is clamped to [67 x level + 800, 1200] ms, so from
// level 6 on every span counts as 1200 ms and the audio queue must stay at 11 or more to keep the
// level; lower levels with a short display queue get by with less.
TEST_F(StrategyManagerTest, AudioQueueLevelNeededToKeepALevel)
{
    struct Case {
        int level;
        std::int32_t span;
        int queueLevel;
        int direction; // of the first level change within the feeds: +1 worse, 0 none, -1 better
    };
    const Case cases[] = {
        { 9, 1600, 8, +1 },
        { 9, 1600, 10, +1 },
        { 9, 1600, 11, 0 },
        { 9, 1600, 13, 0 },
        { 9, 1600, 14, -1 },
        { 9, 0, 10, +1 }, // a short display queue does not lower the need at this level
        { 3, 0, 8, +1 },
        { 3, 0, 9, 0 },
        { 3, 1600, 9, +1 },
        { 3, 0, 12, -1 },
        { 0, 0, 6, +1 },
        { 0, 0, 7, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            ::testing::Message() << "level " << c.level << ", span " << c.span << ", queue level " << c.queueLevel);
        StrategyManager manager(registry_.Store(), debugger_);
        manager.SetLevel(c.level);
        manager.SetBestLevel(c.level);
        int direction = 0;
        for (int feed = 0; feed < 200 && direction == 0; ++feed) {
            manager.RecordSpan(c.span);
            manager.Filter(c.queueLevel);
            manager.Adjust();
            direction = (manager.Level() > c.level) - (manager.Level() < c.level);
        }
        EXPECT_EQ(direction, c.direction);
    }
}

TEST_F(StrategyManagerTest, PicksTheLevelForANewSpeedByCost)
{
    struct Case {
        bool fast;
        int level;
        int newSpeed;
        int oldSpeed;
        int expected;
    };
    const Case cases[] = {
        { false, 9, 200, 100, 17 }, // cost 10 -> 20: "SkipB"
        { false, 17, 200, 100, 17 }, // 40 is nearest to 35+ levels, capped at 17
        { true, 18, 200, 100, 22 }, // above 17 the cap does not apply
        { false, 9, 50, 100, 4 }, // 5: levels 4, 5 and 6 are 1 away, the first wins
        { false, 9, 20, 100, 0 }, // cost 2 is no more than level 0's
        { false, 12, 150, 100, 16 }, // 13 * 1.5 = 19
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.newSpeed));
        StrategyManager manager(registry_.Store(), debugger_);
        manager.UseFastTable(c.fast);
        manager.SetLevel(c.level);
        manager.PickLevelForSpeed(c.newSpeed, c.oldSpeed);
        EXPECT_EQ(manager.Level(), c.expected);
    }
}

TEST_F(StrategyManagerTest, FilterOnAnotherThreadWhileTheHostAdjusts)
{
    StrategyManager manager(registry_.Store(), debugger_);
    manager.LoadLevel(352);
    std::thread audio([&] {
        for (int k = 0; k < 20000; ++k)
            manager.Filter(k % 64);
    });
    for (int k = 0; k < 20000; ++k) {
        manager.RecordSpan(800 + k % 400);
        manager.Adjust();
        if (k % 1000 == 0)
            manager.ResetFilters();
    }
    audio.join();
    EXPECT_GE(manager.Level(), 0);
    EXPECT_LE(manager.Level(), 18);
}

TEST_F(StrategyManagerTest, AudioOutputFeedsTheFilterUntilDetached)
{
    platform::WaveOutFake devices;
    platform::ManualClock clock;
    video::AudioDevice device(devices, clock, 1, 22050, 0);
    ASSERT_EQ(device.Open(0), 1);
    auto manager = std::make_unique<StrategyManager>(registry_.Store(), debugger_);
    device.SetStrategyManager(manager.get());
    for (int frame = 0; frame < 3; ++frame) { // three frames of 576 samples
        for (int i = 0; i < 576; ++i)
            device.PutSample(0, 0);
        device.EndFrame();
    }
    ASSERT_EQ(device.Queued(), 3);
    devices.Stream()->Play(576); // one frame done: the filter sees queue level 2
    // No span yet, so 800 after clamping: out1 = 800 - 22400 - 79 * 2 + 1400 - 800 / 4
    EXPECT_EQ(manager->StageState(Stage::One).output, -20558);

    // Detached first, the manager can go while the device keeps completing buffers.
    device.SetStrategyManager(nullptr);
    manager.reset();
    devices.Stream()->Play(100'000);
    EXPECT_EQ(device.Queued(), 0);
    EXPECT_TRUE(debugger_.Texts().empty());
}

// The audio output and the strategy together, as a movie with sound plays: the decoder keeps a
// steady amount of sound queued ahead of the device, which plays one frame while the next is
// decoded. Sound as far ahead as the pictures' read-ahead lets the demultiplexer put it (under a
// second) lets the strategy climb to showing every picture within seconds, at any channel count
// and rate; a queue that keeps running nearly dry (a machine that cannot keep up) makes it skip
// more.
TEST_F(StrategyManagerTest, SoundQueuedWithinTheReadAheadLetsTheStrategyShowEveryPicture)
{
    struct Case {
        int channels;
        std::uint32_t rate;
        int samplesPerFrame;
        int framesAhead;
        bool better; // level 0 within 10 s of sound, else worse than the start level
    };
    const Case cases[] = {
        { 2, 44100, 1152, 30, true }, // 780 ms
        { 1, 22050, 576, 30, true },
        { 2, 22050, 576, 30, true },
        { 2, 44100, 1152, 4, false }, // 100 ms
        { 1, 22050, 576, 3, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << c.channels << " channels at " << c.rate << ", " << c.framesAhead << " frames ahead");
        platform::WaveOutFake devices;
        platform::ManualClock clock;
        video::AudioDevice device(devices, clock, c.channels, c.rate, 0);
        ASSERT_EQ(device.Open(0), 1);
        StrategyManager manager(registry_.Store(), debugger_);
        manager.LoadLevel(352); // nothing saved: the start level
        ASSERT_EQ(manager.Level(), StrategyManager::kStartLevel);
        device.SetStrategyManager(&manager);
        const auto putFrame = [&] {
            for (int i = 0; i < c.samplesPerFrame; ++i)
                for (int ch = 0; ch < c.channels; ++ch)
                    device.PutSample(ch, 0);
            device.EndFrame();
        };
        for (int frame = 0; frame < c.framesAhead; ++frame)
            putFrame();
        const int framesIn10s = static_cast<int>(10 * c.rate / c.samplesPerFrame);
        for (int frame = 0; frame < framesIn10s; ++frame) {
            putFrame();
            devices.Stream()->Play(static_cast<std::uint32_t>(c.samplesPerFrame));
            manager.RecordSpan(1000);
            manager.Adjust();
        }
        device.SetStrategyManager(nullptr);
        if (c.better)
            EXPECT_EQ(manager.Level(), 0);
        else
            EXPECT_GT(manager.Level(), StrategyManager::kStartLevel);
    }
}

} // namespace
