#include "platform/sound/headless/HeadlessSoundOutput.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/SoundResult.h"
#include "platform/sound/WavReader.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

using platform::BufferDesc;
using platform::ManualClock;
using platform::MixerSoundDevice;
using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundLock;
using platform::headless::HeadlessSoundOutput;
namespace soundresult = platform::soundresult;

class HeadlessSoundOutputTest : public ::testing::Test {
protected:
    // The samples of the recording, after checking that it is a canonical 16-bit mono file.
    std::vector<std::int16_t> Recorded() const
    {
        std::ifstream in(path_, std::ios::binary);
        const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), {} };
        platform::WavInfo info;
        EXPECT_EQ(platform::WavReader::Parse(file, info), platform::WavStatus::Ok);
        EXPECT_EQ(info.dataOffset, 44u);
        EXPECT_EQ(info.format, PcmFormat::Make(22050, 1, 16));
        EXPECT_EQ(std::uint64_t { info.dataOffset } + info.dataBytes, file.size());
        std::vector<std::int16_t> samples;
        for (std::size_t i = info.dataOffset; i + 1 < file.size(); i += 2)
            samples.push_back(static_cast<std::int16_t>(platform::LoadLE16(file.data() + i)));
        return samples;
    }

    testsupport::TempFolder folder_;
    std::filesystem::path path_ = folder_.File("sound.wav");
};

// Counts the samples of each run of equal values.
std::vector<std::pair<std::int16_t, std::size_t>> Runs(const std::vector<std::int16_t>& samples)
{
    std::vector<std::pair<std::int16_t, std::size_t>> runs;
    for (std::int16_t s : samples) {
        if (runs.empty() || runs.back().first != s)
            runs.push_back({ s, 0 });
        ++runs.back().second;
    }
    return runs;
}

TEST_F(HeadlessSoundOutputTest, RecordsWhatWasMixedOnTheClocksTimeLine)
{
    ManualClock clock(1000);
    {
        MixerSoundDevice device(std::make_unique<HeadlessSoundOutput>(clock, path_.string()));
        ASSERT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
        BufferDesc desc;
        desc.flags = BufferDesc::kCtrlVolume;
        desc.bytes = 2205 * 2; // 100 ms
        desc.format = PcmFormat::Make(22050, 1, 16);
        std::unique_ptr<SoundBuffer> tone;
        ASSERT_EQ(device.CreateBuffer(desc, tone), soundresult::kOk);
        SoundLock lock;
        ASSERT_EQ(tone->Lock(0, desc.bytes, lock), soundresult::kOk);
        for (std::uint32_t i = 0; i < lock.bytes1; i += 2) {
            lock.part1[i] = 1000 & 0xFF;
            lock.part1[i + 1] = 1000 >> 8;
        }
        ASSERT_EQ(tone->Unlock(lock), soundresult::kOk);

        clock.Advance(100); // 100 ms of silence
        ASSERT_EQ(tone->Play(false), soundresult::kOk);
        clock.Advance(50);
        ASSERT_EQ(tone->SetVolume(-2000), soundresult::kOk); // the rest of the tone at a tenth
        clock.Advance(200); // the tone ends by itself after another 50 ms
        std::uint32_t status = 9;
        ASSERT_EQ(tone->GetStatus(status), soundresult::kOk);
        EXPECT_EQ(status, 0u);

        ASSERT_EQ(tone->Play(true), soundresult::kOk);
        clock.Advance(20);
        device.Release(); // stops the tone; the recording goes on in silence
        clock.Advance(80);
        ASSERT_EQ(device.Restore(), soundresult::kOk);
        clock.Advance(10);
        device.Pump();
    }
    // 460 ms in all: 100 silence, 50 tone, 50 tone at a tenth, 150 silence, 20 tone at a tenth,
    // then 90 of silence. Frames are counted from the start: due = ms * 22050 / 1000.
    const std::vector<std::pair<std::int16_t, std::size_t>> expected = {
        { 0, 2205 },
        { 1000, 3307 - 2205 },
        { 100, 4410 - 3307 },
        { 0, 7717 - 4410 },
        { 100, 8158 - 7717 },
        { 0, 10143 - 8158 },
    };
    EXPECT_EQ(Runs(Recorded()), expected);
}

TEST_F(HeadlessSoundOutputTest, AVolumeSetAgainTakesNoTimeOnTheFixedStepClock)
{
    // Every reading of this clock moves it on by 5 ms, as in a deterministic headless run.
    platform::FixedStepClock clock(5);
    MixerSoundDevice device(std::make_unique<HeadlessSoundOutput>(clock, ""));
    ASSERT_EQ(device.Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
    BufferDesc desc;
    desc.flags = BufferDesc::kCtrlVolume;
    desc.bytes = 2205 * 2;
    desc.format = PcmFormat::Make(22050, 1, 16);
    std::unique_ptr<SoundBuffer> music;
    ASSERT_EQ(device.CreateBuffer(desc, music), soundresult::kOk);
    const std::uint32_t before = clock.Milliseconds();
    // A fade that sets each of its levels many times: only the changes bring the output up to date.
    for (const std::int32_t level : { -1000, -2000, -3000 }) {
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ(music->SetVolume(level), soundresult::kOk);
    }
    std::int32_t volume = 0;
    ASSERT_EQ(music->GetVolume(volume), soundresult::kOk);
    EXPECT_EQ(volume, -3000);
    EXPECT_EQ(clock.Milliseconds() - before, 4 * 5u) << "three changes and this reading";
}

TEST_F(HeadlessSoundOutputTest, TheHeadlessPlatformRecordsWhenAskedTo)
{
    platform::Environment env({ { "PLATFORM_SOUND_RECORD", path_.string() } });
    {
        auto platform = platform::headless::CreatePlatform(env);
        ASSERT_NE(platform->sound, nullptr);
        ASSERT_EQ(platform->sound->Open(PcmFormat::Make(22050, 1, 16)), soundresult::kOk);
    }
    // The system clock may not have moved yet, so the data can be empty: check the header only.
    std::ifstream in(path_, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), {} };
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
}

} // namespace
