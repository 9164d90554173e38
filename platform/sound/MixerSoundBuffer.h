#pragma once

#include "platform/sound/Mixer.h"
#include "platform/sound/SoundBuffer.h"

#include <memory>
#include <vector>

namespace platform {

// A sound buffer of the software mixer: one voice on shared sample data.
class MixerSoundBuffer final : public SoundBuffer {
public:
    MixerSoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<SampleData> data, std::uint32_t flags);
    ~MixerSoundBuffer() override;
    MixerSoundBuffer(const MixerSoundBuffer&) = delete;
    MixerSoundBuffer& operator=(const MixerSoundBuffer&) = delete;

    std::uint32_t Lock(std::uint32_t offset, std::uint32_t bytes, SoundLock& region) override;
    std::uint32_t Unlock(const SoundLock& region) override;
    std::uint32_t Play(bool looping) override;
    std::uint32_t Stop() override;
    std::uint32_t GetCurrentPosition(std::uint32_t& play, std::uint32_t& write) override;
    std::uint32_t SetCurrentPosition(std::uint32_t offset) override;
    std::uint32_t GetStatus(std::uint32_t& status) override;
    std::uint32_t SetVolume(std::int32_t attenuation) override;
    std::uint32_t GetVolume(std::int32_t& attenuation) override;
    std::uint32_t SetPan(std::int32_t pan) override;
    std::uint32_t GetPan(std::int32_t& pan) override;
    std::uint32_t SetFrequency(std::uint32_t frequency) override;
    std::uint32_t GetFrequency(std::uint32_t& frequency) override;
    std::uint32_t Restore() override;
    std::uint32_t Duplicate(std::unique_ptr<SoundBuffer>& copy) override;
    std::uint32_t Bytes() const override { return bytes_; }
    const PcmFormat& Format() const override { return format_; }

private:
    // Recomputes the voice's gains from volume and pan; the mixer's lock is held.
    void UpdateGains();

    std::shared_ptr<Mixer> mixer_;
    MixerVoice voice_;
    const std::uint32_t flags_;
    const std::uint32_t bytes_;
    const PcmFormat format_;
    std::int32_t volume_ = 0;
    std::int32_t pan_ = 0;
    // Writes of a lock go to this copy and reach the shared data at Unlock, under the lock, so the
    // audio thread never reads bytes that are being written.
    std::vector<std::uint8_t> staging_;
    bool locked_ = false;
    std::uint32_t lockOffset_ = 0;
    std::uint32_t lockBytes1_ = 0;
    std::uint32_t lockBytes2_ = 0;
};

} // namespace platform
