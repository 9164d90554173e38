/*
 * Checks how MusicTimeline turns MIDI ticks into sample positions, using a tempo and rate chosen
 * so the sums can be done by hand. A song is set with a repeat count, motifs are added at a start
 * sample, and Collect returns the events that fall in a window of samples. The tests look at beat
 * rounding, repeats, windows that join without gaps or doubles, and songs refused for being too
 * dense.
 */
#include "puzzle/music/MusicTimeline.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

// 100 ms beats at 1,000 samples a second: a beat is 100 samples.
constexpr std::uint32_t kMicrosPerBeat = 100000;
constexpr std::uint32_t kRate = 1000;

// Ten ticks to a beat of 100 samples makes a tick 10 samples, so the bar lasts 400 samples and its
// events fall at 0, 250 and 390.
MidiClip OneBarSong()
{
    MidiClip clip;
    clip.ticksPerBeat = 10;
    clip.lengthTicks = 40;
    clip.events = { { 0, 0x90, 60, 100 }, { 25, 0x80, 60, 0 }, { 39, 0x90, 64, 100 } };
    return clip;
}

// The window includes `from` and excludes `to`, so adjoining windows can share a boundary without
// repeating an event.
std::vector<std::uint64_t> SamplesIn(MusicTimeline& timeline, std::uint64_t from, std::uint64_t to)
{
    std::vector<TimedEvent> events;
    timeline.Collect(from, to, events);
    std::vector<std::uint64_t> samples;
    for (const TimedEvent& e : events)
        samples.push_back(e.sample);
    return samples;
}

TEST(MusicTimelineTest, NextBeatIsTheFirstBeatAtOrAfterTheSample)
{
    MusicTimeline timeline(kMicrosPerBeat, kRate);
    const std::pair<std::uint64_t, std::uint64_t> cases[]
        = { { 0, 0 }, { 1, 100 }, { 99, 100 }, { 100, 100 }, { 101, 200 }, { 123456, 123500 } };
    for (const auto& [sample, beat] : cases)
        EXPECT_EQ(timeline.NextBeat(sample), beat) << sample;

    // A beat that is not a whole number of samples: 1/3 s at 1,000 a second.
    MusicTimeline odd(333333, kRate);
    // Beat n lies at n * 333.333 rounded down, so beats 1 and 2 are at 333 and 666. Adding up
    // rounded beats would drift: beat 9000 belongs at 2999997, while 9000 * 333 is only 2997000.
    EXPECT_EQ(odd.NextBeat(1), 333u);
    EXPECT_EQ(odd.NextBeat(334), 666u);
    EXPECT_EQ(odd.NextBeat(2999997), 2999997u);
    EXPECT_EQ(odd.NextBeat(3000000), 3000330u);
}

TEST(MusicTimelineTest, SongRepeatsBackToBackAndThenEnds)
{
    MusicTimeline timeline(kMicrosPerBeat, kRate);
    timeline.SetSong(OneBarSong(), 3);
    // Three passes of 400 samples; the second adds 400 to each event and the third adds 800.
    EXPECT_EQ(timeline.SongEnd(), 1200u);
    const std::vector<std::uint64_t> expected = { 0, 250, 390, 400, 650, 790, 800, 1050, 1190 };
    EXPECT_EQ(SamplesIn(timeline, 0, 5000), expected);
    EXPECT_TRUE(SamplesIn(timeline, 1200, 5000).empty());
}

TEST(MusicTimelineTest, ConsecutiveWindowsGiveEveryEventExactlyOnce)
{
    // Widths of 399 and 401 slide against the 400-sample repeat, while 400 puts an edge exactly on
    // it, where an event could be lost or given twice. The motif at 300 adds 300, 550 and 690,
    // which must be merged in order with the song's events.
    for (std::uint64_t window : { 1u, 7u, 100u, 399u, 400u, 401u }) {
        MusicTimeline timeline(kMicrosPerBeat, kRate);
        timeline.SetSong(OneBarSong(), 3);
        timeline.AddMotif(OneBarSong(), 300);
        std::vector<std::uint64_t> all;
        for (std::uint64_t from = 0; from < 2000; from += window) {
            const auto part = SamplesIn(timeline, from, from + window);
            all.insert(all.end(), part.begin(), part.end());
        }
        const std::vector<std::uint64_t> expected = { 0, 250, 300, 390, 400, 550, 650, 690, 790, 800, 1050, 1190 };
        EXPECT_EQ(all, expected) << "window " << window;
    }
}

TEST(MusicTimelineTest, MotifsPlayAfterTheSongHasEnded)
{
    MusicTimeline timeline(kMicrosPerBeat, kRate);
    timeline.SetSong(OneBarSong(), 1);
    // The song ends at 400, and the first beat at or after 950 is 1000, so only the motif's events
    // lie in the window.
    timeline.AddMotif(OneBarSong(), timeline.NextBeat(950));
    const std::vector<std::uint64_t> expected = { 1000, 1250, 1390 };
    EXPECT_EQ(SamplesIn(timeline, 500, 5000), expected);
}

TEST(MusicTimelineTest, ASongOfNoLengthPlaysOnce)
{
    MusicTimeline timeline(kMicrosPerBeat, kRate);
    MidiClip empty;
    empty.events = { { 0, 0x90, 60, 1 } };
    // Repeats of a clip with no length would all land on sample 0; the 200 asked for must not pile
    // up there.
    timeline.SetSong(empty, 200);
    EXPECT_EQ(SamplesIn(timeline, 0, 100).size(), 1u);
}

TEST(MusicTimelineTest, SongsDenserThanAMessagePerSampleAreRefused)
{
    // The limit is one message per sample of a pass. At 10 ticks a beat, one tick is 10 samples,
    // so 10 messages fit and 11 do not; at 1000 ticks a beat, one tick is only 0.1 sample.
    const struct {
        const char* what;
        std::uint16_t ticksPerBeat;
        std::uint32_t lengthTicks;
        std::size_t messages;
        bool accepted;
    } cases[] = {
        { "shorter than one sample", 1000, 1, 1, false },
        { "a bar that rounds to no sample", 60000, 5, 2, false },
        { "more messages than samples", 10, 1, 11, false },
        { "a message per sample", 10, 1, 10, true },
        { "an ordinary bar", 10, 40, 3, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MidiClip song;
        song.ticksPerBeat = c.ticksPerBeat;
        song.lengthTicks = c.lengthTicks;
        song.events.assign(c.messages, { 0, 0x90, 60, 100 });
        MusicTimeline timeline(kMicrosPerBeat, kRate);
        EXPECT_EQ(timeline.SetSong(song, 200), c.accepted);
        // The longest accepted song takes 200 * 400 = 80000 samples, so this window holds every
        // repeat. A refused song must leave nothing to play.
        const std::size_t played = SamplesIn(timeline, 0, 1'000'000).size();
        EXPECT_EQ(played, c.accepted ? 200 * c.messages : 0u);
    }
}

} // namespace
} // namespace puzzle
