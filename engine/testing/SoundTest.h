#pragma once

#include "engine/core/FrameClock.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMgr.h"
#include "engine/testing/TestPlatform.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/WavWriter.h"
#include "platform/sound/headless/HeadlessSoundOutput.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::test {

// A test with the headless mixer on the manual clock, an audio folder of small wave files and the
// sound manager activated; Tick moves the clock and ModeTime on and runs the manager's update.
class SoundTest : public ::testing::Test {
protected:
    SoundTest()
    {
        env.platform.sound = std::make_unique<platform::MixerSoundDevice>(
            std::make_unique<platform::headless::HeadlessSoundOutput>(*env.clock, ""));
        AudioFolder = env.folder.Prefix() + "AUDIO/";
        SoundManager().ClearError();
        SoundManager().RestoreData(); // clears a released flag that an earlier test left
        SoundManager().Activate();
        ModeTime += 1000;
        SoundManager().Update();
    }
    ~SoundTest() override
    {
        SoundManager().Deactivate();
        SoundManager().SetEffectsVolume(100.0f);
        SoundManager().SetMusicVolume(100.0f);
        SoundManager().SetVoiceVolume(100.0f);
        SoundManager().ClearError();
    }

    // 8-bit mono at 22050 Hz: 22.05 bytes a millisecond, and silence is 0x80.
    static platform::PcmFormat Format8() { return platform::PcmFormat::Make(22050, 1, 8); }

    void WriteWav(const std::string& name, const std::vector<std::uint8_t>& data,
        const platform::PcmFormat& format = Format8()) const
    {
        const auto header = platform::WavWriter::Header(format, static_cast<std::uint32_t>(data.size()));
        env.folder.Write(
            "AUDIO/" + name, std::string(header.begin(), header.end()) + std::string(data.begin(), data.end()));
    }

    // `bytes` bytes counting up from `first` and skipping the silence value, so that every byte
    // tells where in the data it came from.
    static std::vector<std::uint8_t> Pattern(std::size_t bytes, std::uint8_t first = 0)
    {
        std::vector<std::uint8_t> data(bytes);
        for (std::size_t i = 0; i < bytes; ++i)
            data[i] = static_cast<std::uint8_t>((first + i) % 127);
        return data;
    }

    // A registered sound, owned by SoundList from its activation.
    static Sound* Register(const char* key, const char* file, std::uint8_t flags, float volume = 100.0f)
    {
        auto* sound = new Sound(key, nullptr, file, flags, volume, 0.0f);
        sound->Activate();
        return sound;
    }

    void Tick(std::uint32_t ms)
    {
        env.clock->Advance(ms);
        ModeTime += ms;
        SoundManager().Update();
    }

    // The present bytes of a buffer.
    static std::vector<std::uint8_t> Contents(platform::SoundBuffer& buffer)
    {
        platform::SoundLock lock;
        EXPECT_EQ(buffer.Lock(0, buffer.Bytes(), lock), 0u);
        std::vector<std::uint8_t> bytes(lock.part1, lock.part1 + lock.bytes1);
        EXPECT_EQ(buffer.Unlock(lock), 0u);
        return bytes;
    }

    TestPlatform env;
};

} // namespace engine::test
