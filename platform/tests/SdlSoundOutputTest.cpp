/*
 * Runs the mixer device on its SDL output with real SDL audio drivers chosen through
 * SDL_AUDIODRIVER, so that both the fallback and the live device are covered. Each test builds a
 * device around an SdlSoundOutput, makes a buffer, plays it, and lets the inner scope destroy the
 * device before stderr is collected. The captured log tells which way the output went: a line
 * about SDL audio not opening must be there with an unknown driver and must be absent with the
 * dummy one. The driver variable belongs to the whole process, so it is set before the device is
 * made and removed afterwards.
 */
#include "platform/sound/sdl/SdlSoundOutput.h"

#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/SoundResult.h"
#include "platform/sound/WavReader.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

using platform::PcmFormat;
namespace soundresult = platform::soundresult;

// With no SDL device the sound goes to a WAV file, at the pace of the manual clock, while the
// callers still get kOk. The file can therefore be checked to the exact byte.
TEST(SdlSoundOutput, FallsBackToTheHeadlessSinkWhenSdlAudioCannotOpen)
{
    const testsupport::TempFolder folder;
    const std::filesystem::path path = folder.File("sound.wav");
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // SDL reads its driver choice from here
    // Declared outside the inner scope so that it outlives the output built on it.
    platform::ManualClock clock;
    ::testing::internal::CaptureStderr();
    {
        platform::MixerSoundDevice device(std::make_unique<platform::sdl::SdlSoundOutput>(clock, path.string()));
        ASSERT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
        platform::BufferDesc desc;
        // Two frames of 16-bit mono, so playing for longer than two frames proves that the buffer
        // loops.
        desc.bytes = 4;
        desc.format = PcmFormat::Make(22050, 1, 16);
        std::unique_ptr<platform::SoundBuffer> buffer;
        ASSERT_EQ(device.CreateBuffer(desc, buffer), soundresult::kOk);
        platform::SoundLock lock;
        ASSERT_EQ(buffer->Lock(0, 4, lock), soundresult::kOk);
        lock.part1[0] = lock.part1[2] = 0x10; // 0x0010 = 16 in both frames
        ASSERT_EQ(buffer->Unlock(lock), soundresult::kOk);
        ASSERT_EQ(buffer->Play(true), soundresult::kOk);
        // 100 ms at 22050 Hz is 2205 frames, which is what the file must hold in the end.
        clock.Advance(100);
        device.Release();
        ASSERT_EQ(device.Restore(), soundresult::kOk); // tries nothing new: still the sink
    }
    // Read only after the scope has destroyed the device, so that messages from opening, restoring
    // and closing are all in it.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");

    // Open returned kOk, so the log is the only sign here that SDL was tried and failed.
    EXPECT_NE(log.find("SDL audio could not open"), std::string::npos) << log;
    EXPECT_EQ(log.find("SDL audio could not open"), log.rfind("SDL audio could not open")); // said once
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), {} };
    platform::WavInfo info;
    ASSERT_EQ(platform::WavReader::Parse(file, info), platform::WavStatus::Ok);
    // 2205 frames of 2 bytes make 4410 bytes: the release and restore added no sound, since the
    // clock did not move after them.
    ASSERT_EQ(info.dataBytes, 2205u * 2);
    // The samples start after the 44-byte header. The first frame is at byte 44 and the last,
    // number 2204, at 44 + 4408 = 4452; each must carry the low byte written through the lock.
    EXPECT_EQ(file[44], 0x10);
    EXPECT_EQ(file[44 + 2 * 2204], 0x10);
}

// The order matters: after a release the device is restored first, then the buffer, and only then
// is the buffer played again.
TEST(SdlSoundOutput, OpensReleasesAndRestoresAnSdlDevice)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1); // SDL's silent driver, present in every build
    platform::ManualClock clock;
    ::testing::internal::CaptureStderr();
    {
        platform::MixerSoundDevice device(std::make_unique<platform::sdl::SdlSoundOutput>(clock, ""));
        ASSERT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
        platform::BufferDesc desc;
        desc.bytes = 2205 * 2;
        desc.format = PcmFormat::Make(22050, 1, 16);
        std::unique_ptr<platform::SoundBuffer> buffer;
        ASSERT_EQ(device.CreateBuffer(desc, buffer), soundresult::kOk);
        ASSERT_EQ(buffer->Play(true), soundresult::kOk);
        device.Release();
        std::uint32_t status = 0;
        ASSERT_EQ(buffer->GetStatus(status), soundresult::kOk);
        // Compared for equality, not as a bit: a buffer that was looping when the device was
        // released reports itself lost and no longer playing.
        EXPECT_EQ(status, platform::SoundBuffer::kStatusBufferLost);
        ASSERT_EQ(device.Restore(), soundresult::kOk);
        ASSERT_EQ(buffer->Restore(), soundresult::kOk);
        ASSERT_EQ(buffer->Play(true), soundresult::kOk);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    // Without this check the test could pass on the fallback sink and never touch an SDL device.
    EXPECT_EQ(log.find("SDL audio could not open"), std::string::npos) << log;
}

// The game changes its buffers on the main thread while SDL's audio thread mixes them: every
// buffer call, a duplicate coming and going, and writes through a lock, until the audio thread has
// been seen moving the play cursor many times.
TEST(SdlSoundOutput, BufferCallsWhileTheAudioThreadMixes)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Never advanced in this test, so a moving play cursor cannot come from this clock and must
    // come from SDL's own callbacks.
    platform::ManualClock clock;
    ::testing::internal::CaptureStderr();
    {
        platform::MixerSoundDevice device(std::make_unique<platform::sdl::SdlSoundOutput>(clock, ""));
        ASSERT_EQ(device.Open(PcmFormat::Make(22050, 2, 16)), soundresult::kOk);
        platform::BufferDesc desc;
        // One second of mono sound. The device is opened in stereo, so the mixer also has to
        // spread one channel over two while the pan changes.
        desc.bytes = 22050 * 2;
        desc.format = PcmFormat::Make(22050, 1, 16);
        // The loop below sets volume, pan and frequency, and the buffer is created with the
        // control flag for each of them.
        desc.flags
            = platform::BufferDesc::kCtrlVolume | platform::BufferDesc::kCtrlPan | platform::BufferDesc::kCtrlFrequency;
        std::unique_ptr<platform::SoundBuffer> buffer;
        ASSERT_EQ(device.CreateBuffer(desc, buffer), soundresult::kOk);
        ASSERT_EQ(buffer->Play(true), soundresult::kOk);

        // The loop ends on observed progress and not on a count of passes, since the speed of the
        // two threads is unknown. The deadline only keeps a stalled audio thread from hanging the
        // test.
        constexpr int kMovesWanted = 20; // about half a second of callbacks
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int moves = 0;
        std::uint32_t lastPlay = 0;
        for (int i = 0; moves < kMovesWanted && std::chrono::steady_clock::now() < deadline; ++i) {
            // The settings sweep through ranges as i grows: volume from 0 down to -999, pan from
            // -100 to 99, frequency from 11025 to 33074.
            ASSERT_EQ(buffer->SetVolume(-(i % 1000)), soundresult::kOk);
            ASSERT_EQ(buffer->SetPan(i % 200 - 100), soundresult::kOk);
            ASSERT_EQ(buffer->SetFrequency(11025 + i % 22050), soundresult::kOk);
            platform::SoundLock lock;
            // The offset steps by whole 2-byte frames. Near the end the locked range runs past the
            // buffer: at i = 22049 it starts at byte 44098 of 44100, and the lock must still
            // succeed. Only the first byte of part1 is written.
            ASSERT_EQ(buffer->Lock(static_cast<std::uint32_t>(i % 22050) * 2, 4096, lock), soundresult::kOk);
            lock.part1[0] = static_cast<std::uint8_t>(i);
            ASSERT_EQ(buffer->Unlock(lock), soundresult::kOk);
            // The duplicate dies at the end of each pass, soon after it was started, so buffers
            // also leave the mixer while it runs.
            std::unique_ptr<platform::SoundBuffer> copy;
            ASSERT_EQ(buffer->Duplicate(copy), soundresult::kOk);
            ASSERT_EQ(copy->Play(false), soundresult::kOk);
            std::uint32_t play = 0;
            std::uint32_t write = 0;
            ASSERT_EQ(buffer->GetCurrentPosition(play, write), soundresult::kOk);
            if (play != lastPlay)
                ++moves, lastPlay = play;
        }
        EXPECT_GE(moves, kMovesWanted) << "the audio thread did not mix within the time";
        ASSERT_EQ(buffer->Stop(), soundresult::kOk);
        std::uint32_t status = 0;
        ASSERT_EQ(buffer->GetStatus(status), soundresult::kOk);
        // Zero means neither playing nor lost: the stop took effect although the audio thread was
        // mixing.
        EXPECT_EQ(status, 0u);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(log.find("SDL audio could not open"), std::string::npos) << log;
}

} // namespace
