#include "engine/sound/StreamedMusic.h"

#include "engine/core/Random.h"
#include "engine/testing/SoundTest.h"

#include <algorithm>

namespace engine {
namespace {

using test::SoundTest;

class StreamedMusicTest : public SoundTest {
protected:
    StreamedMusicTest()
    {
        // Each track is 200 ms of one byte value, so that the ring tells which track wrote it.
        WriteWav("A.WAV", std::vector<std::uint8_t>(kTrackBytes, kA));
        WriteWav("B.WAV", std::vector<std::uint8_t>(kTrackBytes, kB));
        WriteWav("C.WAV", std::vector<std::uint8_t>(kTrackBytes, kC));
        SeedRandom(1);
    }

    // The byte just behind the stream's write offset: the last one written.
    static std::uint8_t LastWritten(StreamedMusic& music)
    {
        const auto ring = Contents(*music.GetBuffer());
        return ring[(music.GetWriteOffset() + ring.size() - 1) % ring.size()];
    }

    static constexpr std::uint32_t kTrackBytes = 4410;
    static constexpr std::uint8_t kA = 0x11;
    static constexpr std::uint8_t kB = 0x22;
    static constexpr std::uint8_t kC = 0x33;
};

TEST_F(StreamedMusicTest, StartsWithTheFirstTrackNotPlaying)
{
    auto* music = new StreamedMusic("A.WAV");
    EXPECT_EQ(music->GetName(), std::string(StreamedMusic::kName));
    EXPECT_EQ(music->GetFlags(), StreamedMusic::kFlags);
    EXPECT_EQ(music->GetTrackCount(), 1);
    ASSERT_NE(music->GetBuffer(), nullptr);
    EXPECT_EQ(music->GetBuffer()->Bytes(), kTrackBytes);
    EXPECT_EQ(SoundManager().PlayingList.Count(), 1u);
    EXPECT_EQ(music->AddTrack("NONE.WAV", true), 0); // a track that cannot be read stands in as 0
    EXPECT_EQ(music->FindOrAddTrack("b.wav"), 1);
    EXPECT_EQ(music->FindOrAddTrack("B.WAV"), 1);
    EXPECT_EQ(music->GetTrackCount(), 2);
}

TEST_F(StreamedMusicTest, PlayTrackSwitchesAtTheWriteCursorAndMovesOnAtItsEnd)
{
    auto* music = new StreamedMusic("A.WAV");
    music->AddTrack("B.WAV", true);
    music->PlayRandomTrack(0, 0);
    Tick(60);
    music->PlayTrack("B.WAV", 0, 0);
    EXPECT_EQ(music->GetCurrentTrack(), 1);
    EXPECT_FALSE(music->IsStopped());
    EXPECT_EQ(LastWritten(*music), kB);
    // B plays once, then a random track follows without a gap; the ring always holds track data.
    std::vector<std::uint8_t> tracksSeen;
    for (int i = 0; i < 200; ++i) {
        Tick(10);
        const auto ring = Contents(*music->GetBuffer());
        ASSERT_TRUE(std::all_of(ring.begin(), ring.end(), [](std::uint8_t b) { return b == kA || b == kB; }));
        if (tracksSeen.empty() || tracksSeen.back() != music->GetCurrentTrack())
            tracksSeen.push_back(music->GetCurrentTrack());
    }
    EXPECT_GT(tracksSeen.size(), 1u);
    EXPECT_FALSE(music->IsStopped());
}

TEST_F(StreamedMusicTest, OneTrackFollowsItself)
{
    auto* music = new StreamedMusic("A.WAV");
    EXPECT_EQ(music->PickRandomTrack(), 0);
    music->PlayTrack("A.WAV", 0, 0);
    for (int i = 0; i < 100; ++i)
        Tick(10);
    EXPECT_FALSE(music->IsStopped());
    EXPECT_EQ(music->GetCurrentTrack(), 0);
    EXPECT_EQ(LastWritten(*music), kA);
}

TEST_F(StreamedMusicTest, RandomChoiceStaysInsideTheTable)
{
    // Track 0 has no file and the others are not valid: the downward walk must wrap, not run off.
    auto* music = new StreamedMusic("NONE.WAV");
    music->AddTrack("B.WAV", false);
    music->AddTrack("C.WAV", true);
    music->AddTrack("A.WAV", false);
    ASSERT_EQ(music->GetTrackCount(), 4);
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        SeedRandom(seed);
        EXPECT_EQ(music->PickRandomTrack(), 2) << seed;
    }
    auto* none = new StreamedMusic("NONE.WAV");
    none->AddTrack("B.WAV", false);
    EXPECT_EQ(none->PickRandomTrack(), 0);
}

TEST_F(StreamedMusicTest, PlayTrackOfTheCurrentTrackRestartsIt)
{
    WriteWav("P.WAV", Pattern(kTrackBytes));
    auto* music = new StreamedMusic("P.WAV");
    music->PlayTrack("P.WAV", 0, 0);
    for (int i = 0; i < 15; ++i)
        Tick(10);
    ASSERT_GT(music->GetDataPosition(), 0u);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    ASSERT_EQ(music->GetBuffer()->GetCurrentPosition(play, write), 0u);
    music->PlayTrack("p.wav", 0, 0);
    const auto ring = Contents(*music->GetBuffer());
    const auto data = Pattern(kTrackBytes);
    for (std::uint32_t i = 0; i < 50; ++i)
        ASSERT_EQ(ring[(write + i) % kTrackBytes], data[i]) << i;
}

// After a release and a restore the music goes on with the track that was playing, from where it
// was, and the table keeps every track.
TEST_F(StreamedMusicTest, RestoreResumesTheCurrentTrack)
{
    auto* music = new StreamedMusic("A.WAV");
    music->AddTrack("B.WAV", true);
    music->QueueRandomTrack(0, 0);
    music->PlayTrack("B.WAV", 0, 0);
    for (int i = 0; i < 5; ++i)
        Tick(10);
    ASSERT_EQ(music->GetCurrentTrack(), 1);

    SoundManager().ReleaseData();
    SoundManager().RestoreData();
    ASSERT_NE(music->GetBuffer(), nullptr);
    EXPECT_EQ(music->GetCurrentTrack(), 1);
    EXPECT_EQ(music->GetTrackCount(), 2);
    EXPECT_EQ(music->GetTrackName(0), "A.WAV");
    EXPECT_EQ(music->GetTrackName(1), "B.WAV");
    EXPECT_FALSE(music->IsStopped());
    EXPECT_EQ(Contents(*music->GetBuffer())[0], kB);
    // Still a working music: it plays on into the following tracks.
    for (int i = 0; i < 100; ++i)
        Tick(10);
    EXPECT_FALSE(music->IsStopped());
}

// The ring runs ahead of what is heard: with short tracks it already holds the next ones, and a
// release must keep the track under the play cursor, not the last one written.
TEST_F(StreamedMusicTest, ReleaseKeepsTheTrackThatIsHeard)
{
    WriteWav("SHORTB.WAV", std::vector<std::uint8_t>(1000, kB));
    WriteWav("SHORTC.WAV", std::vector<std::uint8_t>(1000, kC));
    auto* music = new StreamedMusic("A.WAV");
    music->AddTrack("SHORTB.WAV", true);
    music->AddTrack("SHORTC.WAV", true);
    music->PlayTrack("SHORTB.WAV", 0, 0);
    Tick(10);
    SoundManager().ReleaseData();
    SoundManager().RestoreData();
    EXPECT_EQ(music->GetCurrentTrack(), 1);
    EXPECT_EQ(Contents(*music->GetBuffer())[0], kB);
}

} // namespace
} // namespace engine
