/*
 * Plays a wave file through a looping ring buffer, reading it piece by piece. FillBuffer takes the
 * open file and writes the first part; after that Update writes behind the play cursor, through
 * UpdateWhileOpen while file_ is set and UpdateAfterEnd once it is null. writeOffset_ and
 * dataPosition_ move together: where the next byte goes in the ring, and where in the data it
 * comes from. ReleaseData turns them into a saved position, from which a later FillBuffer goes on.
 */
#include "engine/sound/SoundStream.h"

#include "platform/sound/SoundResult.h"

#include <algorithm>
#include <cstring>

namespace engine {

using platform::soundresult::Failed;

SoundStream::SoundStream(const char* name, const char* description, const char* fileName, std::uint8_t flags,
    float volume, float pan, bool autoDelete)
    : SoundInstance(name, description, fileName, flags | kStream, volume, pan, autoDelete, nullptr)
{
}

SoundStream::~SoundStream() = default;

bool SoundStream::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || SoundInstance::IsKindOf(id);
}

ClassId SoundStream::GetClassId() const
{
    return kClassId;
}

void SoundStream::Reset()
{
    SoundInstance::Reset();
    fillInterval_ = kFillInterval;
    writeOffset_ = 0;
    endOffset_ = 0;
    dataPosition_ = 0;
    sinceFill_ = 0;
    playOnce_ = false;
    CloseFile();
}

std::uint32_t SoundStream::GetBufferFlags() const
{
    return kBufferFlags;
}

std::uint32_t SoundStream::GetBufferSize() const
{
    return bufferBytes_;
}

void SoundStream::SetLoopCount(std::uint32_t limit)
{
    loopCounter_ = 0;
    loopLimit_ = limit;
}

bool SoundStream::LoopsDone()
{
    // A limit of 3 gives three passes, as the counter reaches 3 at the third end of the data.
    // Clearing both fields leaves no limit for a later run.
    if (playOnce_ || (loopLimit_ != 0 && loopCounter_ >= loopLimit_)) {
        loopCounter_ = 0;
        loopLimit_ = 0;
        return true;
    }
    return false;
}

void SoundStream::CloseFile()
{
    file_ = nullptr;
    ownFile_.reset();
}

void SoundStream::FillBuffer(std::unique_ptr<WavFile> file)
{
    ownFile_ = std::move(file);
    file_ = ownFile_.get();
    FillFrom(*file_, released_ ? savedPosition_ : 0);
}

void SoundStream::FillFrom(WavFile& file, std::uint32_t skip)
{
    const std::uint32_t block = std::max<std::uint32_t>(format_.blockAlign, 1);
    // Cut to whole sample blocks: a ring of 1002 bytes with 4-byte blocks gives 500, not 501. When
    // half the ring holds no whole block, the whole ring is filled.
    std::uint32_t half = bufferBytes_ / 2 - (bufferBytes_ / 2) % block;
    if (half == 0)
        half = bufferBytes_;
    skip = std::min(skip, file.DataBytes());
    platform::SoundLock lock;
    if (Failed(buffer_->Lock(0, half, lock)))
        return;
    // A rebuilt ring starts where the released one had played to; when less than half a ring of
    // data is left, the refills meet the end of the data and loop or pad as usual.
    const std::uint32_t count = std::min(lock.bytes1, file.DataBytes() - skip);
    if (!file.SeekData(skip) || !file.Read(lock.part1, count)) {
        (void)buffer_->Unlock(lock);
        // Stop closes the file, so `file` must not be used after it.
        Stop();
        return;
    }
    (void)buffer_->Unlock(lock);
    writeOffset_ = count % bufferBytes_;
    // Left at the data size when the data ended here, so that the next refill meets the end.
    dataPosition_ = skip + count;
}

std::uint32_t SoundStream::Unplayed()
{
    // A refill writes up to the play cursor, so a cursor that equals the write offset has a whole
    // ring ahead of it.
    const std::uint32_t play = GetPlayPosition();
    // In a ring of 1000 with the write offset at 200, a cursor at 700 has 300 + 200 = 500 bytes
    // ahead of it.
    return play < writeOffset_ ? writeOffset_ - play : bufferBytes_ - play + writeOffset_;
}

bool SoundStream::RefillDue(std::uint32_t& play, std::uint32_t& free)
{
    sinceFill_ += stepTime_;
    // With steps of 20 ms the third is due, at 60; exactly 50 is not yet enough.
    if (sinceFill_ <= fillInterval_)
        return false;
    sinceFill_ = 0;
    return FreeBytes(play, free);
}

bool SoundStream::FreeBytes(std::uint32_t& play, std::uint32_t& free)
{
    std::uint32_t write = 0;
    if (!buffer_ || Failed(buffer_->GetCurrentPosition(play, write)))
        return false;
    const std::uint32_t w = writeOffset_;
    if (play == w)
        return false;
    free = play > w ? play - w : bufferBytes_ - w + play;
    return true;
}

bool SoundStream::ReadPart(std::uint8_t* to, std::uint32_t bytes)
{
    return file_ && file_->Read(to, bytes);
}

void SoundStream::FillSilence(std::uint8_t* to, std::uint32_t bytes) const
{
    // 8-bit PCM is unsigned with its middle at 0x80; 16-bit samples are signed and silent at 0.
    std::memset(to, format_.bitsPerSample == 8 ? 0x80 : 0x00, bytes);
}

void SoundStream::Update()
{
    SoundInstance::Update();
    // The base update may have stopped the instance, by its time limit or at the end of a ramp.
    if (stopped_)
        return;
    std::uint32_t play = 0;
    std::uint32_t free = 0;
    if (!RefillDue(play, free))
        return;
    if (file_)
        UpdateWhileOpen(free);
    else
        UpdateAfterEnd(play, free);
}

void SoundStream::UpdateWhileOpen(std::uint32_t free)
{
    if (free < bufferBytes_ / 4)
        return;
    platform::SoundLock lock;
    if (Failed(buffer_->Lock(writeOffset_, free, lock)))
        return;
    std::uint8_t* const parts[2] = { lock.part1, lock.part2 };
    const std::uint32_t lengths[2] = { lock.bytes1, lock.bytes2 };
    std::uint32_t realBytes = 0;
    bool ended = false;
    bool readFailed = false;
    for (int i = 0; i < 2 && !readFailed; ++i) {
        std::uint8_t* to = parts[i];
        const std::uint32_t length = lengths[i];
        if (ended) {
            FillSilence(to, length);
            continue;
        }
        if (dataPosition_ + length < dataBytes_) {
            readFailed = !ReadPart(to, length);
            dataPosition_ += length;
            realBytes += length;
            continue;
        }
        // The data ends in this part, even when it fits exactly. With 1000 bytes of data, position
        // 900 and a length of 300, `rest` is 100 and the other 200 bytes come from the start of
        // the data or are silence.
        ++loopCounter_;
        const std::uint32_t rest = dataBytes_ - dataPosition_;
        readFailed = !ReadPart(to, rest);
        dataPosition_ += rest;
        realBytes += rest;
        const std::uint32_t remainder = length - rest;
        if ((flags_ & kLoop) && !LoopsDone()) {
            readFailed = readFailed || !file_->SeekData(0) || !ReadPart(to + rest, remainder);
            dataPosition_ = remainder;
            realBytes += remainder;
        } else {
            FillSilence(to + rest, remainder);
            // writeOffset_ still marks the start of this refill, so adding the real bytes gives
            // the place where the sound ends: 600 + 430 in a ring of 1000 is offset 30.
            endOffset_ = (writeOffset_ + realBytes) % bufferBytes_;
            ended = true;
            CloseFile();
        }
    }
    (void)buffer_->Unlock(lock);
    if (readFailed) {
        Stop();
        return;
    }
    writeOffset_ = (writeOffset_ + lengths[0] + lengths[1]) % bufferBytes_;
    if (dataBytes_ != 0)
        dataPosition_ %= dataBytes_;
}

void SoundStream::UpdateAfterEnd(std::uint32_t play, std::uint32_t free)
{
    const std::uint32_t w = writeOffset_;
    const std::uint32_t e = endOffset_;
    // Silence lies from the end offset up to the write offset, and a cursor inside it has played
    // all the data. With e at 900 and w at 200 in a ring of 1000, cursors at 950 and at 100 both
    // count.
    const bool passed = (w < e && (play < w || play > e)) || (w > e && play > e && play < w);
    if (passed) {
        Stop();
        return;
    }
    // The ring keeps looping, so played data is overwritten with silence or it would be heard
    // again.
    platform::SoundLock lock;
    if (Failed(buffer_->Lock(w, free, lock)))
        return;
    FillSilence(lock.part1, lock.bytes1);
    if (lock.part2)
        FillSilence(lock.part2, lock.bytes2);
    (void)buffer_->Unlock(lock);
    writeOffset_ = (w + lock.bytes1 + lock.bytes2) % bufferBytes_;
}

void SoundStream::Stop()
{
    SoundInstance::Stop();
    CloseFile();
}

void SoundStream::ReleaseData()
{
    if (!buffer_)
        return;
    // The bytes written ahead of the play cursor were never heard: the data position goes back by
    // them, across the loop's start for repeating data.
    const std::uint32_t unplayed = Unplayed();
    // For looping data of 1000 bytes, position 100 with 300 unplayed bytes goes back to 800. The
    // remainder of `unplayed` keeps the subtraction from going below zero when the ring holds more
    // than one pass.
    if (unplayed <= dataPosition_)
        dataPosition_ -= unplayed;
    else if ((flags_ & kLoop) && !playOnce_ && dataBytes_ != 0)
        dataPosition_ = (dataPosition_ + dataBytes_ - unplayed % dataBytes_) % dataBytes_;
    else
        dataPosition_ = 0;
    savedPosition_ = dataPosition_;
    released_ = true;
    CloseFile();
    ReleaseBuffer();
}

} // namespace engine
