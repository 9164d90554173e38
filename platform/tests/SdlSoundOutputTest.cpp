#include "platform/sound/sdl/SdlSoundOutput.h"

#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/SoundResult.h"
#include "platform/sound/WavReader.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

using platform::PcmFormat;
namespace soundresult = platform::soundresult;

TEST(SdlSoundOutput, FallsBackToTheHeadlessSinkWhenSdlAudioCannotOpen)
{
    const testsupport::TempFolder folder;
    const std::filesystem::path path = folder.File("sound.wav");
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // SDL reads its driver choice from here
    platform::ManualClock clock;
    ::testing::internal::CaptureStderr();
    {
        platform::MixerSoundDevice device(std::make_unique<platform::sdl::SdlSoundOutput>(clock, path.string()));
        ASSERT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
        platform::BufferDesc desc;
        desc.bytes = 4;
        desc.format = PcmFormat::Make(22050, 1, 16);
        std::unique_ptr<platform::SoundBuffer> buffer;
        ASSERT_EQ(device.CreateBuffer(desc, buffer), soundresult::kOk);
        platform::SoundLock lock;
        ASSERT_EQ(buffer->Lock(0, 4, lock), soundresult::kOk);
        lock.part1[0] = lock.part1[2] = 0x10; // 0x0010 = 16 in both frames
        ASSERT_EQ(buffer->Unlock(lock), soundresult::kOk);
        ASSERT_EQ(buffer->Play(true), soundresult::kOk);
        clock.Advance(100);
        device.Release();
        ASSERT_EQ(device.Restore(), soundresult::kOk); // tries nothing new: still the sink
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");

    EXPECT_NE(log.find("SDL audio could not open"), std::string::npos) << log;
    EXPECT_EQ(log.find("SDL audio could not open"), log.rfind("SDL audio could not open")); // said once
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), {} };
    platform::WavInfo info;
    ASSERT_EQ(platform::WavReader::Parse(file, info), platform::WavStatus::Ok);
    ASSERT_EQ(info.dataBytes, 2205u * 2);
    EXPECT_EQ(file[44], 0x10);
    EXPECT_EQ(file[44 + 2 * 2204], 0x10);
}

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
        EXPECT_EQ(status, platform::SoundBuffer::kStatusBufferLost);
        ASSERT_EQ(device.Restore(), soundresult::kOk);
        ASSERT_EQ(buffer->Restore(), soundresult::kOk);
        ASSERT_EQ(buffer->Play(true), soundresult::kOk);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(log.find("SDL audio could not open"), std::string::npos) << log;
}

} // namespace
