#include "engine/sound/SoundStream.h"

#include "engine/testing/SoundTest.h"

namespace engine {
namespace {

using test::SoundTest;

constexpr std::uint8_t kSilence8 = 0x80;

class SoundStreamTest : public SoundTest {
protected:
    // A streamed instance of a 200 ms file (4410 bytes of 8-bit data).
    SoundStream* Start(std::uint8_t flags, std::uint32_t loops = 0)
    {
        data = Pattern(kDataBytes);
        WriteWav("S.WAV", data);
        Sound* sound = Register("S", "S.WAV", Sound::kEffect | Sound::kStream | flags);
        auto* stream = static_cast<SoundStream*>(sound->CreateInstance(0, false, false));
        EXPECT_TRUE(stream->IsKindOf(SoundStream::kClassId));
        stream->SetLoopCount(loops);
        stream->Play();
        return stream;
    }

    // Runs updates every 10 ms until the stream stops; the milliseconds it played.
    std::uint32_t PlayToEnd(SoundStream* stream, std::uint32_t limit = 3000)
    {
        std::uint32_t elapsed = 0;
        while (!stream->IsStopped() && elapsed < limit) {
            Tick(10);
            elapsed += 10;
        }
        return elapsed;
    }

    static constexpr std::uint32_t kDataBytes = 4410;
    std::vector<std::uint8_t> data;
};

TEST_F(SoundStreamTest, RingHoldsTheDataSizeAndStartsHalfFull)
{
    SoundStream* stream = Start(0);
    ASSERT_NE(stream->GetBuffer(), nullptr);
    EXPECT_EQ(stream->GetBuffer()->Bytes(), kDataBytes);
    EXPECT_EQ(stream->GetWriteOffset(), kDataBytes / 2);
    EXPECT_EQ(stream->GetDataPosition(), kDataBytes / 2);
    const auto ring = Contents(*stream->GetBuffer());
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + kDataBytes / 2, ring.begin()));
    EXPECT_EQ(ring[kDataBytes / 2], kSilence8);
}

TEST_F(SoundStreamTest, RefillsWrapAroundTheRing)
{
    SoundStream* stream = Start(Sound::kLoop);
    // Refills come at most every 50 ms of updates and write behind the play cursor.
    Tick(40);
    EXPECT_EQ(stream->GetWriteOffset(), kDataBytes / 2);
    for (int i = 0; i < 12; ++i)
        Tick(10);
    EXPECT_NE(stream->GetWriteOffset(), kDataBytes / 2);
    // After more than a whole ring of playing, the writes have wrapped; every written byte holds
    // the data byte that its ring offset stands for, the looped data repeating the pattern.
    for (int i = 0; i < 30; ++i)
        Tick(10);
    const std::uint32_t write = stream->GetWriteOffset();
    const std::uint32_t position = stream->GetDataPosition();
    const auto ring = Contents(*stream->GetBuffer());
    for (std::uint32_t back = 1; back <= kDataBytes / 4; ++back) {
        const std::uint32_t offset = (write + kDataBytes - back) % kDataBytes;
        const std::uint32_t source = (position + kDataBytes - back) % kDataBytes;
        ASSERT_EQ(ring[offset], data[source]) << back;
    }
    EXPECT_FALSE(stream->IsStopped());
}

TEST_F(SoundStreamTest, EndOfDataPadsWithSilenceAndStops)
{
    struct Case {
        const char* name;
        std::uint8_t flags;
        std::uint32_t loops;
        std::uint32_t plays;
    };
    const Case cases[] = {
        { "once", 0, 0, 1 },
        { "loop limit 2", Sound::kLoop, 2, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundStream* stream = Start(c.flags, c.loops);
        const std::uint32_t played = PlayToEnd(stream);
        const std::uint32_t length = 200 * c.plays;
        EXPECT_TRUE(stream->IsStopped());
        EXPECT_GE(played, length);
        // Seen at the first refill check after the cursor passes the last real byte.
        EXPECT_LE(played, length + 2 * SoundStream::kFillInterval + 20);
        EXPECT_FALSE(stream->HasFile());
        SoundManager().DeleteAllSounds();
    }
}

TEST_F(SoundStreamTest, LoopWithoutLimitNeverEnds)
{
    SoundStream* stream = Start(Sound::kLoop);
    EXPECT_EQ(PlayToEnd(stream, 1500), 1500u);
    EXPECT_TRUE(stream->HasFile());
}

// The written but unplayed bytes are given back on release, also when the data has just looped,
// so the rebuilt ring starts with the data the player had not heard yet.
TEST_F(SoundStreamTest, ReleaseGivesBackUnplayedBytesAcrossTheLoop)
{
    SoundStream* stream = Start(Sound::kLoop);
    // Play until the data position has wrapped below the written-ahead amount.
    for (int i = 0; i < 200 && !(stream->GetDataPosition() > 0 && stream->GetDataPosition() < kDataBytes / 4); ++i)
        Tick(10);
    ASSERT_LT(stream->GetDataPosition(), kDataBytes / 4);
    env.clock->Advance(5); // the cursor moves on past the write offset, into the written data
    const std::uint32_t play = stream->GetPlayPosition();
    const std::uint32_t write = stream->GetWriteOffset();
    const std::uint32_t unplayed = play < write ? write - play : kDataBytes - play + write;
    ASSERT_GT(unplayed, stream->GetDataPosition());
    const std::uint32_t resume = (stream->GetDataPosition() + kDataBytes - unplayed) % kDataBytes;

    SoundManager().ReleaseData();
    SoundManager().RestoreData();
    ASSERT_NE(stream->GetBuffer(), nullptr);
    const auto ring = Contents(*stream->GetBuffer());
    for (std::uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(ring[i], data[(resume + i) % kDataBytes]) << i;
    EXPECT_FALSE(stream->IsPaused());
}

} // namespace
} // namespace engine
