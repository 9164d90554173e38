/*
 * Checks how sounds and their instances carry volume, pan, flags and play state down to platform
 * buffers. The playing tests write a small wave file, register a sound for it, and let an instance
 * run while Tick moves the time on and lets the manager update. Wave lengths set the timing: 441
 * bytes last 20 ms. The last test swaps the platform's device for one whose buffers stay lost, to
 * show that playing gives up after a bounded number of rebuilds.
 */
#include "engine/sound/SoundInstance.h"

#include "engine/core/File.h"
#include "engine/testing/SoundTest.h"
#include "platform/sound/SoundResult.h"

namespace engine {
namespace {

using test::SoundTest;

TEST_F(SoundTest, SoundVolumeAndPanReachTheBuffer)
{
    WriteWav("A.WAV", Pattern(441));
    Sound* sound = Register("A", "A.WAV", Sound::kEffect, 100.0f);
    sound->SetPan(50.0f);
    std::int32_t pan = 0;
    // The buffer holds pan in hundredths, so 50 becomes 50 * 100 = 5000. The call returns a result
    // code, 0 for success, and hands the value back through its argument.
    ASSERT_EQ(sound->GetBuffer()->GetPan(pan), 0u);
    EXPECT_EQ(pan, 5000);
    sound->SetVolume(150.0f); // out of range: the old volume is kept and re-applied
    EXPECT_FLOAT_EQ(sound->GetVolume(), 100.0f);
    // Full volume maps to -10 in the manager's table, not to 0; volume 0 maps to -10000, which the
    // buffer must hold below.
    EXPECT_EQ(sound->GetAttenuation(), -10);
    sound->SetVolume(0.0f);
    std::int32_t volume = 0;
    ASSERT_EQ(sound->GetBuffer()->GetVolume(volume), 0u);
    EXPECT_EQ(volume, -10000);
}

TEST_F(SoundTest, SoundTextBlockSetsVolumePanAndFlags)
{
    struct Case {
        const char* text;
        float volume;
        float pan;
        std::uint8_t flags;
    };
    // The first case names no group and still expects kEffect, so that is the group a sound starts
    // with. The cases without VOLUME or PAN show that both start at 0.
    const Case cases[] = {
        { "VOLUME 75.5 PAN -20 LOOP }", 75.5f, -20.0f, Sound::kEffect | Sound::kLoop },
        { "MUSIC GLOBAL STREAM }", 0.0f, 0.0f, Sound::kMusic | Sound::kGlobal | Sound::kStream },
        { "MUSIC EFFECT unknown }", 0.0f, 0.0f, Sound::kEffect }, // each group keyword clears the other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        env.folder.Write("SOUND.TXT", c.text);
        File file(env.folder.Prefix().c_str(), "SOUND.TXT", File::kRead, false);
        // This sound lives on the stack and must not be activated: activation enters a sound in
        // the manager's list, and the manager deletes what it lists.
        Sound sound;
        sound.ParseText(file);
        EXPECT_FLOAT_EQ(sound.GetVolume(), c.volume);
        EXPECT_FLOAT_EQ(sound.GetPan(), c.pan);
        EXPECT_EQ(sound.GetFlags(), c.flags);
    }
}

TEST_F(SoundTest, MissingFileLeavesASilentSoundWithTheFileError)
{
    Sound* sound = Register("A", "NONE.WAV", Sound::kEffect);
    EXPECT_EQ(sound->GetBuffer(), nullptr);
    WriteWav("OTHER.WAV", Pattern(441));
    EXPECT_NE(sound->GetError(), kNoError);
    // An instance comes back even though the sound has no buffer, so a non-null result does not
    // prove that anything is heard. It is auto-deleted: it can be read after the one update that
    // stops it, but not after a further one.
    SoundInstance* instance = SoundManager().PlaySound("A", 0, true, true);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetBuffer(), nullptr);
    Tick(10); // without a buffer the first update stops it
    EXPECT_TRUE(instance->IsStopped());
}

TEST_F(SoundTest, InstanceLifecycle)
{
    WriteWav("A.WAV", Pattern(441 * 4)); // 80 ms
    Sound* once = Register("ONCE", "A.WAV", Sound::kEffect);
    Register("LOOP", "A.WAV", Sound::kEffect | Sound::kLoop);

    // Made with play false by the sound itself: paused, and Resume starts it.
    SoundInstance* paused = once->CreateInstance(0, false, false);
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_FALSE(paused->IsStopped());
    // Longer than the 80 ms wave: time spent paused must not count as playing.
    Tick(100);
    EXPECT_FALSE(paused->IsStopped());
    paused->Resume();
    EXPECT_FALSE(paused->IsPaused());

    // None of these three is auto-deleted, so their pointers can still be read after they stop.
    SoundInstance* looping = SoundManager().PlaySound("LOOP", 0, false, true);
    SoundInstance* limited = SoundManager().PlaySound("LOOP", 0, false, true);
    limited->SetTimeLimit(300);
    SoundInstance* faded = SoundManager().PlaySound("LOOP", 0, false, true);
    faded->FadeOut(2000, true);
    // Ten ticks make 500 ms, past the limit of 300 but only a quarter of the 2000 ms fade. The 30
    // ticks further down add 1500 ms and bring the fade exactly to its end.
    for (int i = 0; i < 10; ++i)
        Tick(50);
    EXPECT_TRUE(paused->IsStopped()); // played its 80 ms to the end
    EXPECT_FALSE(looping->IsStopped());
    EXPECT_TRUE(limited->IsStopped());
    EXPECT_FALSE(faded->IsStopped());
    EXPECT_LT(faded->GetVolume(), 100.0f);
    for (int i = 0; i < 30; ++i)
        Tick(50);
    EXPECT_TRUE(faded->IsStopped()); // two seconds after the fade began
    EXPECT_FALSE(looping->IsStopped());
}

// A buffer that reports itself lost to every Play, from a device that counts its buffers.
class LostBuffer final : public platform::SoundBuffer {
public:
    std::uint32_t Lock(std::uint32_t, std::uint32_t bytes, platform::SoundLock& region) override
    {
        // The lock sizes the storage, so Bytes() is 0 until the first one.
        data_.assign(bytes, 0);
        region = { data_.data(), bytes, nullptr, 0 };
        return 0;
    }
    std::uint32_t Unlock(const platform::SoundLock&) override { return 0; }
    std::uint32_t Play(bool) override { return platform::soundresult::kBufferLost; }
    std::uint32_t Stop() override { return 0; }
    std::uint32_t GetCurrentPosition(std::uint32_t& play, std::uint32_t& write) override
    {
        play = write = 0;
        return 0;
    }
    std::uint32_t SetCurrentPosition(std::uint32_t) override { return 0; }
    std::uint32_t GetStatus(std::uint32_t& status) override
    {
        status = kStatusBufferLost;
        return 0;
    }
    std::uint32_t SetVolume(std::int32_t) override { return 0; }
    // One assignment does two jobs: it sets the value and returns 0, the success code.
    std::uint32_t GetVolume(std::int32_t& v) override { return v = 0; }
    std::uint32_t SetPan(std::int32_t) override { return 0; }
    std::uint32_t GetPan(std::int32_t& p) override { return p = 0; }
    std::uint32_t SetFrequency(std::uint32_t) override { return 0; }
    std::uint32_t GetFrequency(std::uint32_t& f) override { return f = 0; }
    // Restoring fails as well, which leaves a caller no way on but a new buffer.
    std::uint32_t Restore() override { return platform::soundresult::kBufferLost; }
    std::uint32_t Duplicate(std::unique_ptr<SoundBuffer>& copy) override
    {
        copy = std::make_unique<LostBuffer>();
        return 0;
    }
    std::uint32_t Bytes() const override { return static_cast<std::uint32_t>(data_.size()); }
    const platform::PcmFormat& Format() const override { return format_; }

private:
    std::vector<std::uint8_t> data_;
    platform::PcmFormat format_;
};

class LostDevice final : public platform::SoundDevice {
public:
    std::uint32_t Open(const platform::PcmFormat&) override { return 0; }
    void Release() override { }
    std::uint32_t Restore() override { return 0; }
    bool IsActive() const override { return true; }
    std::uint32_t CreateBuffer(const platform::BufferDesc&, std::unique_ptr<platform::SoundBuffer>& buffer) override
    {
        // Copies made through LostBuffer::Duplicate do not pass here and are not counted.
        ++created;
        buffer = std::make_unique<LostBuffer>();
        return 0;
    }
    int created = 0;
};

TEST_F(SoundTest, BufferThatStaysLostEndsTheRetries)
{
    // The manager lets go of the current device before the assignment below replaces it. The raw
    // pointer stays usable after the move because the platform then holds the device.
    SoundManager().Deactivate();
    auto device = std::make_unique<LostDevice>();
    LostDevice* lost = device.get();
    env.platform.sound = std::move(device);
    SoundManager().Activate();
    WriteWav("A.WAV", Pattern(441));
    SoundInstance* instance = SoundManager().PlayFile(nullptr, "A.WAV", Sound::kEffect, false, true);
    ASSERT_NE(instance, nullptr);
    // One buffer for the first attempt and one for each retry; without the bound, a buffer that is
    // lost at every Play would keep PlayFile from returning.
    EXPECT_EQ(lost->created, 1 + SoundInstance::kMaxLostRetries);
    EXPECT_FALSE(instance->HasPlayed());
    Tick(10); // a lost buffer seen by the update is rebuilt and retried, also bounded
    EXPECT_LE(lost->created, 3 + 2 * SoundInstance::kMaxLostRetries);
}

} // namespace
} // namespace engine
