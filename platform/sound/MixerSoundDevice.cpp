/*
 * Runs one software mixer into one output and makes the buffers that play through it. Open stores
 * the primary format and Restore reuses it; both go through StartOutput, which alone marks the
 * device active. Release reverses that and marks the buffers lost, and the destructor goes through
 * it as well. Buffers receive the mixer as a shared pointer, so the mixer can outlive this device.
 */
#include "platform/sound/MixerSoundDevice.h"

#include "platform/sound/MixerSoundBuffer.h"
#include "platform/sound/SoundResult.h"

#include <new>

namespace platform {

MixerSoundDevice::MixerSoundDevice(std::unique_ptr<SoundOutput> output)
    : output_(std::move(output))
{
}

MixerSoundDevice::~MixerSoundDevice()
{
    Release();
}

std::uint32_t MixerSoundDevice::Open(const PcmFormat& primary)
{
    if (!primary.IsPlayable() || primary.bitsPerSample != 16)
        return soundresult::kBadFormat;
    // A reopen skips LoseAll, unlike Release. If the new start fails, the device stays inactive
    // but opened, so Restore can retry with the new format.
    if (active_) {
        output_->Stop();
        mixer_->SetPump(nullptr);
        active_ = false;
    }
    primary_ = primary;
    opened_ = true;
    return StartOutput();
}

void MixerSoundDevice::Release()
{
    if (!active_)
        return;
    // Stop comes first because the output makes no more calls to the mixer once it returns.
    output_->Stop();
    mixer_->SetPump(nullptr);
    mixer_->LoseAll();
    active_ = false;
}

std::uint32_t MixerSoundDevice::Restore()
{
    if (!opened_)
        return soundresult::kUninitialized;
    if (active_)
        return soundresult::kOk;
    return StartOutput();
}

std::uint32_t MixerSoundDevice::StartOutput()
{
    mixer_->SetFormat(primary_);
    if (!output_->Start(primary_, *mixer_))
        return soundresult::kNoDriver;
    SoundOutput* output = output_.get();
    // The callback holds a plain pointer to the output, so it must be cleared before the output
    // dies.
    mixer_->SetPump([output] { output->Pump(); });
    mixer_->SetActive(true);
    active_ = true;
    return soundresult::kOk;
}

std::uint32_t MixerSoundDevice::CreateBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& buffer)
{
    buffer.reset();
    if (!active_)
        return soundresult::kUninitialized;
    if (!desc.format.IsPlayable())
        return soundresult::kBadFormat;
    // With 4-byte frames, 8 bytes pass and 6 do not; the first test also catches 0, which the
    // remainder test would accept.
    if (desc.bytes < desc.format.blockAlign || desc.bytes > kMaxBufferBytes || desc.bytes % desc.format.blockAlign != 0)
        return soundresult::kInvalidParam;
    auto data = std::make_shared<SampleData>();
    data->format = desc.format;
    try {
        // Silence: 0x80 for unsigned 8-bit samples, 0 for 16-bit ones.
        data->bytes.assign(desc.bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0x00);
    } catch (const std::bad_alloc&) {
        return soundresult::kOutOfMemory;
    }
    buffer = std::make_unique<MixerSoundBuffer>(mixer_, std::move(data), desc.flags);
    return soundresult::kOk;
}

} // namespace platform
