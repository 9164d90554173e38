/*
 * Checks how MovieAudio handles sound that arrives before and after it is first turned on, with a
 * fake output device and a manual clock. Sound fed before the first Enable is kept and played
 * then; after that, sound fed while off is lost. The tests feed one audio fixture in packets and
 * look at what reached the device.
 */
#include "video/session/MovieAudio.h"

#include "platform/sound/WaveOutFake.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kSound[] = "tests/fixtures/audio/l2_mono_44k_96.mp2";
constexpr std::size_t kPacket = 2048;

void FeedInPackets(video::MovieAudio& audio, const Bytes& sound)
{
    // The last packet is cut to what remains, and each carries its byte position in the sound.
    for (std::size_t at = 0; at < sound.size(); at += kPacket) {
        const std::size_t length = std::min(kPacket, sound.size() - at);
        audio.FeedAudio({ sound.data() + at, length }, static_cast<std::uint32_t>(at));
    }
}

TEST(MovieAudio, WithoutAnAudioStreamEveryOperationDoesNothing)
{
    platform::WaveOutFake devices;
    platform::ManualClock clock;
    video::MovieAudio audio(devices, clock, false);
    FeedInPackets(audio, testsupport::ReadFileBytes(kSound));
    audio.Enable(true, nullptr);
    EXPECT_FALSE(audio.IsActive());
    EXPECT_FALSE(audio.HasOutput());
    // -1 stands for no output at all, as opposed to a count of blocks.
    EXPECT_EQ(audio.QueuedBlocks(), -1);
    EXPECT_EQ(devices.Opens(), 0);
}

TEST(MovieAudio, SoundFedBeforeItIsFirstTurnedOnIsPlayedThen)
{
    const Bytes sound = testsupport::ReadFileBytes(kSound);
    ASSERT_GT(sound.size(), 4 * kPacket);
    // What the decoder plays when it is fed with sound already on.
    platform::WaveOutFake direct;
    {
        // The scopes here and below destroy the player of the sound before the written bytes are
        // compared.
        platform::ManualClock clock;
        video::AudioDecoder decoder(direct, clock);
        decoder.SetQuality(1, nullptr);
        for (std::size_t at = 0; at < sound.size(); at += kPacket)
            decoder.Feed(sound.data() + at, std::min(kPacket, sound.size() - at), at);
    }

    platform::WaveOutFake devices;
    platform::ManualClock clock;
    {
        video::MovieAudio audio(devices, clock, true);
        FeedInPackets(audio, sound); // the open's first pictures, before the host turns sound on
        EXPECT_FALSE(audio.HasOutput());
        audio.Enable(true, nullptr);
        EXPECT_TRUE(audio.HasOutput());
        EXPECT_TRUE(audio.IsActive());
    }
    EXPECT_EQ(devices.Written(), direct.Written());
    EXPECT_FALSE(devices.Written().empty());
}

TEST(MovieAudio, OnceTurnedOnSoundFedWhileOffIsDropped)
{
    const Bytes sound = testsupport::ReadFileBytes(kSound);
    platform::WaveOutFake devices;
    platform::ManualClock clock;
    {
        video::MovieAudio audio(devices, clock, true);
        // One Enable, even followed at once by Disable, ends the keeping of early sound.
        audio.Enable(false, nullptr);
        audio.Disable();
        FeedInPackets(audio, sound);
    }
    EXPECT_TRUE(devices.Written().empty());
}

TEST(MovieAudio, TheClockContinuesThePlayersTimerWhileNothingHasPlayed)
{
    // The player's timer reads system time - offset in 32-bit arithmetic, starting at one week;
    // with the system time below one week the offset wraps.
    const Bytes sound = testsupport::ReadFileBytes(kSound);
    platform::WaveOutFake devices;
    platform::ManualClock clock(250);
    video::MovieAudio audio(devices, clock, true);
    audio.Enable(true, nullptr);
    FeedInPackets(audio, sound);
    ASSERT_TRUE(audio.HasOutput());
    // 250 - 604,800,000 wraps to 3,690,167,546; at system time 290 the subtraction wraps back to
    // 604,800,040.
    const std::uint32_t offset = 250u - 604'800'000u;
    clock.Advance(40);
    EXPECT_EQ(audio.Clock(offset), 604'800'040);
    // PlayedPosition takes no offset, yet must agree with the reading just taken through Clock.
    EXPECT_EQ(audio.PlayedPosition(), 604'800'040);
}

} // namespace
