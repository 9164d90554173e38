#pragma once

#include "engine/core/Device.h"
#include "engine/sound/WavFile.h"
#include "platform/sound/PcmFormat.h"
#include "platform/sound/SoundBuffer.h"

#include <cstdint>
#include <memory>

namespace engine {

class SoundInstance;

// A registered sound: a wave file of the audio folder with its own volume, pan and flags, played
// by key through the sound manager. It is never played itself: CreateInstance makes a playing
// copy. Adds the operations Reset, FillBuffer, GetBufferFlags, GetBufferSize and SetVolume, in
// this order.
class Sound : public Device {
public:
    static constexpr ClassId kClassId = 0x2040;

    // Flag bits.
    static constexpr std::uint8_t kEffect = 0x01;
    static constexpr std::uint8_t kMusic = 0x02;
    static constexpr std::uint8_t kVoice = 0x04;
    static constexpr std::uint8_t kLoop = 0x08;
    static constexpr std::uint8_t kGlobal = 0x10;
    static constexpr std::uint8_t kStream = 0x20;

    // A streamed sound's ring buffer holds at most this much of its data.
    static constexpr std::uint32_t kMaxStreamBytes = 1048576;
    static constexpr std::uint32_t kBufferFlags = platform::BufferDesc::kStatic | platform::BufferDesc::kCtrlFrequency
        | platform::BufferDesc::kCtrlPan | platform::BufferDesc::kCtrlVolume
        | platform::BufferDesc::kGetCurrentPosition2;

    // The keywords of a sound's text block, null-terminated, in the order of their indices.
    static const char* const SoundKeywords[];

    Sound();
    Sound(const char* name, const char* description, const char* fileName, std::uint8_t flags, float volume, float pan);
    // Leaves SoundList and releases the buffer.
    ~Sound() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Reads VOLUME, PAN, EFFECT, MUSIC, GLOBAL, STREAM and LOOP up to the closing brace; other
    // tokens are skipped.
    void ParseText(File& file) override;
    // The resource record, then volume f32, pan f32 and flags u8.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Joins SoundList and reads the whole wave file into a buffer; nothing without a sound device
    // or when the sound has a buffer already.
    void Activate() override;
    // Leaves SoundList; the buffer is released unless the sound is GLOBAL.
    void Deactivate() override;
    // Gives up the buffer, keeping the play position.
    void ReleaseData() override;
    // Restores the buffer, or rebuilds a released one from the file at the kept position (a
    // stream refills its new ring from that position of its data).
    void RestoreData() override;

    // Volume 0, pan 0, flags EFFECT, no buffer, sizes and saved position 0.
    virtual void Reset();
    // Fills the new buffer from the open file (at its data start) and closes it.
    virtual void FillBuffer(std::unique_ptr<WavFile> file);
    virtual std::uint32_t GetBufferFlags() const;
    virtual std::uint32_t GetBufferSize() const;
    // Keeps a volume of 0 to 100 (another value only re-applies the kept one) and sets the
    // buffer's attenuation from it and the master volume of the sound's group.
    virtual void SetVolume(float volume);

    // -100 (left) to 100 (right).
    void SetPan(float pan);
    // Gives the sound another wave file and rebuilds its buffer.
    void SetSoundFile(const char* fileName);
    // The play cursor; 0 without a buffer or when it cannot be read.
    std::uint32_t GetPlayPosition();
    // A playing copy with the sound's flags and these extra ones: activated, then played or
    // paused. A STREAM sound gives a streamed copy.
    SoundInstance* CreateInstance(std::uint8_t extraFlags, bool autoDelete, bool play);

    std::uint8_t GetFlags() const { return flags_; }
    // Adds flag bits, such as GLOBAL to a sound that must outlive the screen that made it.
    void AddFlags(std::uint8_t flags) { flags_ = static_cast<std::uint8_t>(flags_ | flags); }
    float GetVolume() const { return volume_; }
    float GetPan() const { return pan_; }
    std::int32_t GetAttenuation() const { return attenuation_; }
    platform::SoundBuffer* GetBuffer() const { return buffer_.get(); }
    const platform::PcmFormat& GetFormat() const { return format_; }

protected:
    // Opens the wave file, reads its header and creates and fills the buffer; failures go to the
    // error word and leave the sound without a buffer.
    void CreateBuffer();
    // Creates an empty buffer of GetBufferSize bytes in the sound's format; false (error word
    // set) on failure.
    bool MakeBuffer();
    void ReleaseBuffer() { buffer_.reset(); }

    std::unique_ptr<platform::SoundBuffer> buffer_;
    float volume_ = 0.0f;
    float pan_ = 0.0f;
    std::uint8_t flags_ = kEffect;
    std::int32_t attenuation_ = platform::SoundBuffer::kVolumeMin;
    std::uint32_t bufferBytes_ = 0;
    std::uint32_t dataBytes_ = 0;
    std::uint32_t savedPosition_ = 0;
    bool released_ = false;
    platform::PcmFormat format_;
};

} // namespace engine
