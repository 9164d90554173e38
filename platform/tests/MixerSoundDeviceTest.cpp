/*
 * Checks the sound device by playing small 16-bit buffers and comparing the mixed samples with
 * values worked out by hand. The device hands its mixer to a PulledOutput when it opens, and
 * nothing advances until a test pulls frames, so every position is exact. The fixture opens the
 * device at 22050 frames a second in mono, so a buffer at that rate comes out sample for sample.
 * Buffers are filled through Lock and Unlock, and those that play add to the same mix until they
 * stop, end or are destroyed.
 */
#include "platform/sound/MixerSoundDevice.h"

#include "platform/sound/SoundResult.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::BufferDesc;
using platform::Mixer;
using platform::MixerSoundDevice;
using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundLock;
namespace soundresult = platform::soundresult;

constexpr std::uint32_t kAllControls
    = BufferDesc::kCtrlFrequency | BufferDesc::kCtrlPan | BufferDesc::kCtrlVolume | BufferDesc::kGetCurrentPosition2;

// An output that mixes only when the test pulls frames.
class PulledOutput final : public platform::SoundOutput {
public:
    bool Start(const PcmFormat& format, Mixer& mixer) override
    {
        // A refusal returns before anything is stored or counted, so the output looks as if it had
        // never been started.
        if (refuse)
            return false;
        mixer_ = &mixer;
        format_ = format;
        ++starts;
        return true;
    }
    void Stop() override
    {
        mixer_ = nullptr;
        ++stops;
    }
    void Pump() override { }

    std::vector<std::int16_t> Pull(std::size_t frames)
    {
        // The filler is neither silence nor an expected sample, so a mixer that leaves part of the
        // area unwritten fails the comparison instead of passing as zeros.
        std::vector<std::int16_t> out(frames * format_.channels, 0x7777);
        if (mixer_ != nullptr)
            mixer_->Mix(out.data(), frames);
        return out;
    }

    bool refuse = false;
    int starts = 0;
    int stops = 0;

private:
    Mixer* mixer_ = nullptr;
    PcmFormat format_;
};

class MixerSoundDeviceTest : public ::testing::Test {
protected:
    // This first Open counts as one start, which matters to tests that check the output's
    // counters.
    void SetUp() override { ASSERT_EQ(device_.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk); }

    // A 16-bit mono buffer at `rate` holding `samples`.
    std::unique_ptr<SoundBuffer> Make(
        const std::vector<std::int16_t>& samples, std::uint32_t rate = 22050, std::uint32_t flags = kAllControls)
    {
        BufferDesc desc;
        desc.flags = flags;
        desc.bytes = static_cast<std::uint32_t>(samples.size() * 2);
        desc.format = PcmFormat::Make(rate, 1, 16);
        std::unique_ptr<SoundBuffer> buffer;
        EXPECT_EQ(device_.CreateBuffer(desc, buffer), soundresult::kOk);
        // EXPECT_EQ does not end the function, so a failed creation must not be dereferenced here.
        if (buffer)
            Write(*buffer, 0, samples);
        return buffer;
    }

    // Writes samples as little-endian bytes into the locked range, moving to part2 where part1
    // ends. With bytes1 at 4, sample 1 has at = 2 and goes to part1, while sample 2 has at = 4 and
    // goes to the start of part2. The range must start on a whole sample, or one sample's two
    // bytes could fall on both sides of the split.
    static void Write(SoundBuffer& buffer, std::uint32_t offset, const std::vector<std::int16_t>& samples)
    {
        SoundLock lock;
        ASSERT_EQ(buffer.Lock(offset, static_cast<std::uint32_t>(samples.size() * 2), lock), soundresult::kOk);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::size_t at = 2 * i;
            std::uint8_t* p = at < lock.bytes1 ? lock.part1 + at : lock.part2 + (at - lock.bytes1);
            p[0] = static_cast<std::uint8_t>(samples[i]);
            // The unsigned cast makes the shift work on the bit pattern: -300 is 0xFED4 and is
            // stored as D4, FE.
            p[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(samples[i]) >> 8);
        }
        ASSERT_EQ(buffer.Unlock(lock), soundresult::kOk);
    }

    static std::uint32_t Status(SoundBuffer& buffer)
    {
        std::uint32_t status = 0;
        EXPECT_EQ(buffer.GetStatus(status), soundresult::kOk);
        return status;
    }

    // Declared before device_ because device_ is built from it. The device owns the output; this
    // pointer only lets the tests pull frames and read the counters.
    PulledOutput* output_ = new PulledOutput;
    MixerSoundDevice device_ { std::unique_ptr<platform::SoundOutput>(output_) };
};

using Samples = std::vector<std::int16_t>;

TEST_F(MixerSoundDeviceTest, AddsPlayingBuffersAndClipsTheSum)
{
    auto a = Make({ 1000, 1000, 1000, 1000, 1000, 1000 });
    auto b = Make({ -300, -300, 30000, 30000 });
    auto idle = Make({ 5000, 5000 }); // never played: not heard
    auto c = Make({ 0, 0, 30000, -30000 });
    ASSERT_EQ(a->Play(false), soundresult::kOk);
    ASSERT_EQ(b->Play(false), soundresult::kOk);
    ASSERT_EQ(c->Play(false), soundresult::kOk);
    // Frame by frame: 1000 - 300 + 0 = 700; 1000 + 30000 + 30000 = 61000, held at 32767; 1000 +
    // 30000 - 30000 = 1000. After that only the longest buffer still sounds, and then there is
    // silence.
    EXPECT_EQ(output_->Pull(8), (Samples { 700, 700, 32767, 1000, 1000, 1000, 0, 0 }));
}

// The amplitude factor is 10 to the power of attenuation / 2000. For -600 that is 0.5012, so 10000
// becomes 5012; for -9999 the result is about 0.1 and rounds to 0.
TEST_F(MixerSoundDeviceTest, AttenuationInHundredthsOfADecibelScalesTheAmplitude)
{
    struct Case {
        std::int32_t attenuation;
        std::int16_t expected; // from 10000 at full volume
    };
    const Case cases[] = {
        { 0, 10000 }, { -600, 5012 }, // 6 dB: about half
        { -2000, 1000 }, // 20 dB: a tenth
        { -313, 6974 }, { -9999, 0 }, // 99.99 dB below: rounds to nothing
        { -10000, 0 }, // silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuation);
        auto buffer = Make({ 10000 });
        ASSERT_EQ(buffer->SetVolume(c.attenuation), soundresult::kOk);
        // 1 is no legal volume, so a GetVolume that wrote nothing would be noticed.
        std::int32_t back = 1;
        EXPECT_EQ(buffer->GetVolume(back), soundresult::kOk);
        EXPECT_EQ(back, c.attenuation);
        ASSERT_EQ(buffer->Play(false), soundresult::kOk);
        EXPECT_EQ(output_->Pull(1)[0], c.expected);
    }
    auto buffer = Make({ 1 });
    // The legal range is -10000 to 0: a volume can only attenuate, and one step outside either end
    // is refused.
    EXPECT_EQ(buffer->SetVolume(1), soundresult::kInvalidParam);
    EXPECT_EQ(buffer->SetVolume(-10001), soundresult::kInvalidParam);
    // With no control flags, values that are in range are refused too, and with a different
    // result.
    auto plain = Make({ 1 }, 22050, 0);
    EXPECT_EQ(plain->SetVolume(-100), soundresult::kControlUnavailable);
    EXPECT_EQ(plain->SetPan(100), soundresult::kControlUnavailable);
    EXPECT_EQ(plain->SetFrequency(11025), soundresult::kControlUnavailable);
}

// A positive pan lowers the left channel and a negative one the right, on the same scale as the
// volume. Pan 600 gives 5012 on the left and leaves the right at 10000.
TEST_F(MixerSoundDeviceTest, PanAttenuatesTheFarSideOnAStereoDeviceOnly)
{
    struct Case {
        std::int32_t pan;
        std::int16_t left;
        std::int16_t right;
    };
    const Case cases[] = {
        { 0, 10000, 10000 },
        { 10000, 0, 10000 },
        { -10000, 10000, 0 },
        { 600, 5012, 10000 },
        { -2000, 10000, 1000 },
    };
    // Opening again replaces the mono format from SetUp. The output then has two channels, so one
    // pulled frame is a left and a right sample.
    ASSERT_EQ(device_.Open(PcmFormat::Make(22050, 2, 16)), soundresult::kOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        auto buffer = Make({ 10000 });
        ASSERT_EQ(buffer->SetPan(c.pan), soundresult::kOk);
        ASSERT_EQ(buffer->Play(false), soundresult::kOk);
        EXPECT_EQ(output_->Pull(1), (Samples { c.left, c.right }));
    }
    ASSERT_EQ(device_.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
    auto mono = Make({ 10000 });
    // Hard right would silence the left side in stereo; on a mono device the value is accepted but
    // leaves the sample at full level.
    ASSERT_EQ(mono->SetPan(10000), soundresult::kOk);
    ASSERT_EQ(mono->Play(false), soundresult::kOk);
    EXPECT_EQ(output_->Pull(1), Samples { 10000 });
    EXPECT_EQ(mono->SetPan(10001), soundresult::kInvalidParam);
}

TEST_F(MixerSoundDeviceTest, OneShotStopsAndRewindsWhileLoopingWrapsForEver)
{
    auto once = Make({ 1, 2, 3, 4 });
    ASSERT_EQ(once->Play(false), soundresult::kOk);
    EXPECT_EQ(Status(*once), SoundBuffer::kStatusPlaying);
    EXPECT_EQ(output_->Pull(6), (Samples { 1, 2, 3, 4, 0, 0 }));
    EXPECT_EQ(Status(*once), 0u);
    // Starts away from zero, so the check on the play cursor shows that it was really rewound.
    std::uint32_t play = 9, write = 9;
    ASSERT_EQ(once->GetCurrentPosition(play, write), soundresult::kOk);
    EXPECT_EQ(play, 0u);
    ASSERT_EQ(once->Play(false), soundresult::kOk); // plays again from the start
    EXPECT_EQ(output_->Pull(2), (Samples { 1, 2 }));

    auto loop = Make({ 10, 20, 30 });
    // Two samples of the one-shot are still to come and would be added to the loop's output.
    ASSERT_EQ(once->Stop(), soundresult::kOk);
    ASSERT_EQ(loop->Play(true), soundresult::kOk);
    EXPECT_EQ(Status(*loop), SoundBuffer::kStatusPlaying | SoundBuffer::kStatusLooping);
    EXPECT_EQ(output_->Pull(7), (Samples { 10, 20, 30, 10, 20, 30, 10 }));
    ASSERT_EQ(loop->Stop(), soundresult::kOk);
    EXPECT_EQ(Status(*loop), 0u);
    EXPECT_EQ(output_->Pull(2), (Samples { 0, 0 }));
    // Seven frames of a three-frame loop leave the position at 7 % 3 = 1, and Stop keeps it there,
    // so 20 comes first.
    ASSERT_EQ(loop->Play(true), soundresult::kOk); // resumes where it stopped
    EXPECT_EQ(output_->Pull(2), (Samples { 20, 30 }));
}

// Cursors are byte offsets while the output is pulled in frames; here a frame is 2 bytes and the
// buffer holds 2000 bytes.
TEST_F(MixerSoundDeviceTest, CursorsFollowTheMixAndTheWriteCursorLeadsOnlyWhilePlaying)
{
    auto buffer = Make(Samples(1000, 0));
    std::uint32_t play = 0, write = 0;
    ASSERT_EQ(buffer->SetCurrentPosition(101), soundresult::kOk); // rounded down to a whole frame
    ASSERT_EQ(buffer->GetCurrentPosition(play, write), soundresult::kOk);
    EXPECT_EQ(play, 100u);
    EXPECT_EQ(write, 100u);
    ASSERT_EQ(buffer->Play(true), soundresult::kOk);
    output_->Pull(10);
    ASSERT_EQ(buffer->GetCurrentPosition(play, write), soundresult::kOk);
    // Ten frames of 2 bytes move the play cursor from 100 to 120.
    EXPECT_EQ(play, 120u);
    // 15 ms is 330.75 frames, cut to 330 whole frames, so the lead is 660 bytes.
    EXPECT_EQ(write, 120u + 330 * 2); // 15 ms at 22050 frames a second
    output_->Pull(600); // the write cursor wraps before the play cursor does
    ASSERT_EQ(buffer->GetCurrentPosition(play, write), soundresult::kOk);
    // 610 frames have been pulled in all: 100 + 610 * 2 = 1320.
    EXPECT_EQ(play, 1320u);
    EXPECT_EQ(write, (660u + 330) % 1000 * 2);
    // 2000 is the length of the buffer, one past the last legal offset.
    EXPECT_EQ(buffer->SetCurrentPosition(2000), soundresult::kInvalidParam);
}

TEST_F(MixerSoundDeviceTest, DuplicatesShareTheSamplesButNotTheirState)
{
    auto source = Make({ 100, 200, 300, 400 });
    ASSERT_EQ(source->SetVolume(-2000), soundresult::kOk);
    std::unique_ptr<SoundBuffer> copy;
    ASSERT_EQ(source->Duplicate(copy), soundresult::kOk);
    std::int32_t volume = 0;
    ASSERT_EQ(copy->GetVolume(volume), soundresult::kOk);
    // The copy starts with the source's volume; from here on the two are set separately.
    EXPECT_EQ(volume, -2000);
    ASSERT_EQ(copy->SetVolume(0), soundresult::kOk);
    // Byte 4 is frame 2, which holds 300. Hearing 300 and not 30 shows that the copy no longer
    // uses the source's attenuation.
    ASSERT_EQ(copy->SetCurrentPosition(4), soundresult::kOk);
    ASSERT_EQ(copy->Play(false), soundresult::kOk);
    EXPECT_EQ(Status(*source), 0u);
    EXPECT_EQ(output_->Pull(1), Samples { 300 });

    // Byte 6 is frame 3, the next one the copy will play. It is heard although the copy is already
    // playing, so samples are read when they are mixed and not when Play is called.
    Write(*source, 6, { 4000 }); // a write through the source reaches the copy's sound
    source.reset(); // and the copy keeps the samples once the source is gone
    EXPECT_EQ(output_->Pull(2), (Samples { 4000, 0 }));
}

TEST_F(MixerSoundDeviceTest, LockAcrossTheEndComesInTwoParts)
{
    auto ring = Make({ 0, 1, 2, 3, 4, 5, 6, 7 });
    SoundLock lock;
    // The ring is 16 bytes long, so 8 bytes from offset 12 are 4 up to the end and 4 more from the
    // start.
    ASSERT_EQ(ring->Lock(12, 8, lock), soundresult::kOk);
    ASSERT_EQ(lock.bytes1, 4u);
    ASSERT_EQ(lock.bytes2, 4u);
    ASSERT_NE(lock.part2, nullptr);
    EXPECT_EQ(lock.part1[0], 6); // the parts hold what the buffer holds
    EXPECT_EQ(lock.part2[2], 1);
    SoundLock second;
    // One lock at a time: a second is refused while the first is held, even for a range that does
    // not overlap it.
    EXPECT_EQ(ring->Lock(0, 2, second), soundresult::kInvalidCall);
    const std::uint8_t written[] = { 60, 0, 70, 0, 80, 0, 90, 0 };
    std::copy(written, written + 4, lock.part1);
    std::copy(written + 4, written + 8, lock.part2);
    // Unlock takes over only as many bytes as the lock now counts. Samples 60 and 70 land in
    // frames 6 and 7 and 80 in frame 0, while 90 is dropped and frame 1 keeps its 1.
    lock.bytes2 = 2; // only the first wrapped frame was written
    ASSERT_EQ(ring->Unlock(lock), soundresult::kOk);
    ASSERT_EQ(ring->Play(true), soundresult::kOk);
    EXPECT_EQ(output_->Pull(8), (Samples { 80, 1, 2, 3, 4, 5, 60, 70 }));

    SoundLock whole;
    ASSERT_EQ(ring->Lock(0, 16, whole), soundresult::kOk);
    EXPECT_EQ(whole.bytes1, 16u);
    EXPECT_EQ(whole.part2, nullptr);
    ASSERT_EQ(ring->Unlock(whole), soundresult::kOk);
    struct Bad {
        std::uint32_t offset;
        std::uint32_t bytes;
    };
    // In turn: an offset at the very end, a length one byte over the buffer, and a length of zero.
    for (const Bad& bad : { Bad { 16, 2 }, Bad { 0, 17 }, Bad { 4, 0 } }) {
        SCOPED_TRACE(bad.offset);
        EXPECT_EQ(ring->Lock(bad.offset, bad.bytes, whole), soundresult::kInvalidParam);
    }
    EXPECT_EQ(ring->Unlock(whole), soundresult::kInvalidParam); // nothing is locked
}

TEST_F(MixerSoundDeviceTest, FrequencyResamplesToTheDeviceRate)
{
    auto slow = Make({ 0, 1000, 2000, 3000 }, 11025);
    ASSERT_EQ(slow->Play(false), soundresult::kOk);
    // At half the device rate the source moves 0.5 frames per output frame, and the values between
    // are interpolated: 0, 500, 1000. At position 3.5 there is no next sample, so 3000 is held;
    // then the sound is over.
    EXPECT_EQ(output_->Pull(9), (Samples { 0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0 }));
    ASSERT_EQ(slow->SetFrequency(44100), soundresult::kOk);
    std::uint32_t frequency = 0;
    ASSERT_EQ(slow->GetFrequency(frequency), soundresult::kOk);
    EXPECT_EQ(frequency, 44100u);
    ASSERT_EQ(slow->Play(false), soundresult::kOk);
    // At 44100 each output frame moves two source frames, so 0 and 2000 are heard and the sound
    // ends. It begins at frame 0 because the one-shot before it ran to its end.
    EXPECT_EQ(output_->Pull(3), (Samples { 0, 2000, 0 }));
    // This value returns to the rate the buffer was created with, 11025, not to the device's rate.
    ASSERT_EQ(slow->SetFrequency(SoundBuffer::kFrequencyOriginal), soundresult::kOk);
    ASSERT_EQ(slow->GetFrequency(frequency), soundresult::kOk);
    EXPECT_EQ(frequency, 11025u);
    // The two values lie just outside the legal range of 100 to 100000.
    EXPECT_EQ(slow->SetFrequency(99), soundresult::kInvalidParam);
    EXPECT_EQ(slow->SetFrequency(100001), soundresult::kInvalidParam);
}

TEST_F(MixerSoundDeviceTest, EightBitAndStereoSourcesMeetOnTheMonoDevice)
{
    BufferDesc desc;
    desc.flags = kAllControls;
    // Two stereo frames of one byte per channel.
    desc.bytes = 4;
    desc.format = PcmFormat::Make(22050, 2, 8);
    std::unique_ptr<SoundBuffer> buffer;
    ASSERT_EQ(device_.CreateBuffer(desc, buffer), soundresult::kOk);
    ASSERT_EQ(buffer->Play(false), soundresult::kOk);
    EXPECT_EQ(output_->Pull(2), (Samples { 0, 0 })); // a new 8-bit buffer holds silence (0x80)
    SoundLock lock;
    ASSERT_EQ(buffer->Lock(0, 4, lock), soundresult::kOk);
    const std::uint8_t frames[] = { 0x90, 0x70, 0xFF, 0xC0 };
    std::copy(std::begin(frames), std::end(frames), lock.part1);
    ASSERT_EQ(buffer->Unlock(lock), soundresult::kOk);
    ASSERT_EQ(buffer->Play(false), soundresult::kOk);
    // An 8-bit sample becomes (value - 0x80) * 256, and mono is the mean of both channels. 0x90
    // and 0x70 give 4096 and -4096, which cancel out; 0xFF and 0xC0 give 32512 and 16384, whose
    // mean is 24448.
    EXPECT_EQ(output_->Pull(2), (Samples { 0, (127 * 256 + 64 * 256) / 2 }));
}

TEST_F(MixerSoundDeviceTest, RefusesBuffersItCannotPlay)
{
    struct Case {
        const char* what;
        std::uint32_t bytes;
        PcmFormat format;
        std::uint32_t expected;
    };
    PcmFormat compressed = PcmFormat::Make(22050, 1, 16);
    compressed.formatTag = 2;
    PcmFormat wrongBlock = PcmFormat::Make(22050, 1, 16);
    // One 16-bit channel needs 2 bytes a frame, so 4 contradicts the other fields.
    wrongBlock.blockAlign = 4;
    // A bad size gives kInvalidParam and a bad format kBadFormat. The rows with a bad format use
    // sizes that are whole frames of it, such as 6 bytes for 24-bit mono, so the size cannot be
    // the reason for the refusal.
    const Case cases[] = {
        { "empty", 0, PcmFormat::Make(22050, 1, 16), soundresult::kInvalidParam },
        { "part frame", 3, PcmFormat::Make(22050, 1, 16), soundresult::kInvalidParam },
        { "too large", 0x10000000, PcmFormat::Make(22050, 1, 16), soundresult::kInvalidParam },
        { "24-bit", 6, PcmFormat::Make(22050, 1, 24), soundresult::kBadFormat },
        { "three channels", 6, PcmFormat::Make(22050, 3, 16), soundresult::kBadFormat },
        { "rate too low", 2, PcmFormat::Make(99, 1, 16), soundresult::kBadFormat },
        { "not PCM", 2, compressed, soundresult::kBadFormat },
        { "inconsistent block", 4, wrongBlock, soundresult::kBadFormat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferDesc desc;
        desc.bytes = c.bytes;
        desc.format = c.format;
        std::unique_ptr<SoundBuffer> buffer;
        EXPECT_EQ(device_.CreateBuffer(desc, buffer), c.expected);
        EXPECT_EQ(buffer, nullptr);
    }
    // An 8-bit output is refused, although buffers may hold 8-bit samples.
    EXPECT_EQ(device_.Open(PcmFormat::Make(22050, 1, 8)), soundresult::kBadFormat);
}

TEST_F(MixerSoundDeviceTest, ReleaseLosesEveryBufferUntilBothAreRestored)
{
    auto buffer = Make({ 5, 6 });
    ASSERT_EQ(buffer->Play(true), soundresult::kOk);
    device_.Release();
    EXPECT_FALSE(device_.IsActive());
    EXPECT_EQ(output_->stops, 1);
    // The lost flag stands alone, so the loop no longer counts as playing.
    EXPECT_EQ(Status(*buffer), SoundBuffer::kStatusBufferLost);
    SoundLock lock;
    EXPECT_EQ(buffer->Play(true), soundresult::kBufferLost);
    EXPECT_EQ(buffer->Lock(0, 2, lock), soundresult::kBufferLost);
    // A buffer cannot come back while its device is released; the device has to be restored first.
    EXPECT_EQ(buffer->Restore(), soundresult::kBufferLost);
    std::unique_ptr<SoundBuffer> other;
    EXPECT_EQ(buffer->Duplicate(other), soundresult::kUninitialized);
    BufferDesc desc;
    desc.bytes = 2;
    EXPECT_EQ(device_.CreateBuffer(desc, other), soundresult::kUninitialized);
    device_.Release(); // a second release changes nothing
    EXPECT_EQ(output_->stops, 1);

    ASSERT_EQ(device_.Restore(), soundresult::kOk);
    EXPECT_EQ(output_->starts, 2);
    // Restoring the device starts the output again but leaves each buffer lost until its own
    // Restore.
    EXPECT_EQ(Status(*buffer), SoundBuffer::kStatusBufferLost);
    EXPECT_EQ(buffer->Play(true), soundresult::kBufferLost);
    ASSERT_EQ(buffer->Restore(), soundresult::kOk);
    // A restored buffer is stopped, so it has to be played again to be heard.
    EXPECT_EQ(Status(*buffer), 0u);
    ASSERT_EQ(buffer->Play(true), soundresult::kOk);
    EXPECT_EQ(output_->Pull(2), (Samples { 5, 6 })); // the samples were kept
}

// Builds its own device instead of using the fixture, because it needs one that has never been
// opened. Restore has no earlier format to return to then, and a refused Open must leave the
// device inactive but still able to open later.
TEST(MixerSoundDevice, OpensOnlyWithAnOutput)
{
    auto* output = new PulledOutput;
    MixerSoundDevice device { std::unique_ptr<platform::SoundOutput>(output) };
    EXPECT_EQ(device.Restore(), soundresult::kUninitialized);
    output->refuse = true;
    EXPECT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kNoDriver);
    EXPECT_FALSE(device.IsActive());
    output->refuse = false;
    EXPECT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
    EXPECT_TRUE(device.IsActive());
}

} // namespace
