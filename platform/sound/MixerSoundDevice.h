#pragma once

#include "platform/sound/Mixer.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundOutput.h"

#include <memory>

namespace platform {

// The sound device of both backends: the software mixer feeding one output.
class MixerSoundDevice final : public SoundDevice {
public:
    // The largest buffer that can be made, in bytes.
    static constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

    explicit MixerSoundDevice(std::unique_ptr<SoundOutput> output);
    ~MixerSoundDevice() override;
    MixerSoundDevice(const MixerSoundDevice&) = delete;
    MixerSoundDevice& operator=(const MixerSoundDevice&) = delete;

    std::uint32_t Open(const PcmFormat& primary) override;
    void Release() override;
    std::uint32_t Restore() override;
    bool IsActive() const override { return active_; }
    std::uint32_t CreateBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& buffer) override;

    // Mixes what the output owes by now (a clock-driven output; nothing for the audio hardware).
    void Pump() { mixer_->Pump(); }

private:
    std::uint32_t StartOutput();

    std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
    std::unique_ptr<SoundOutput> output_;
    PcmFormat primary_;
    bool opened_ = false;
    bool active_ = false;
};

} // namespace platform
