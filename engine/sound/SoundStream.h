#pragma once

#include "engine/sound/SoundInstance.h"

namespace engine {

// A playing instance whose buffer is a ring of at most 1 MB that plays looping while the open
// wave file refills it, every 50 ms of update time, just behind the play cursor. At the end of
// the data it repeats the data (LOOP, up to a loop limit) or pads the ring with silence and stops
// once the play cursor has passed the last real byte.
class SoundStream : public SoundInstance {
public:
    static constexpr ClassId kClassId = 0x2042;
    static constexpr std::uint32_t kFillInterval = 50;
    static constexpr std::uint32_t kBufferFlags = Sound::kBufferFlags & ~platform::BufferDesc::kStatic;

    SoundStream(const char* name, const char* description, const char* fileName, std::uint8_t flags, float volume,
        float pan, bool autoDelete);
    ~SoundStream() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // Gives back the written but unplayed bytes, keeps the data position and releases the ring.
    void ReleaseData() override;
    void Reset() override;
    // Fills the first half of the ring and keeps the file open for the refills.
    void FillBuffer(std::unique_ptr<WavFile> file) override;
    std::uint32_t GetBufferFlags() const override;
    std::uint32_t GetBufferSize() const override;
    void Update() override;
    // Also closes the file.
    void Stop() override;

    // Repeats the data `limit` times in all (0: no limit) when the flags hold LOOP.
    void SetLoopCount(std::uint32_t limit);

    std::uint32_t GetWriteOffset() const { return writeOffset_; }
    std::uint32_t GetDataPosition() const { return dataPosition_; }
    bool HasFile() const { return file_ != nullptr; }

protected:
    // At an end of data, after the loop counter was raised: true when the data is not to be
    // repeated (play once, or the loop limit reached), which also clears counter and limit.
    bool LoopsDone();
    // Writes the first half of the ring from `file`, skipping `skip` bytes of its data first.
    void FillFrom(WavFile& file, std::uint32_t skip);
    // Counts the step time; once more than the fill interval has passed, the free bytes as
    // FreeBytes gives them.
    bool RefillDue(std::uint32_t& play, std::uint32_t& free);
    // The bytes between the write offset and the play cursor, or false when there are none or
    // the cursor cannot be read.
    bool FreeBytes(std::uint32_t& play, std::uint32_t& free);
    // The bytes written ahead of the play cursor, across the ring's wrap.
    std::uint32_t Unplayed();
    // Reads data into one locked part; false (instance stopped) on a file error.
    bool ReadPart(std::uint8_t* to, std::uint32_t bytes);
    void FillSilence(std::uint8_t* to, std::uint32_t bytes) const;
    // Stops using the file: a plain stream closes it.
    virtual void CloseFile();

    std::unique_ptr<WavFile> ownFile_;
    WavFile* file_ = nullptr; // the file refills read from; null once the data has ended
    std::uint32_t writeOffset_ = 0;
    std::uint32_t endOffset_ = 0;
    std::uint32_t dataPosition_ = 0;
    std::uint32_t sinceFill_ = 0;
    std::uint32_t fillInterval_ = kFillInterval;
    bool playOnce_ = false;
    std::uint32_t loopCounter_ = 0;
    std::uint32_t loopLimit_ = 0;

private:
    void UpdateWhileOpen(std::uint32_t free);
    void UpdateAfterEnd(std::uint32_t play, std::uint32_t free);
};

} // namespace engine
