#pragma once

#include "platform/sound/PcmFormat.h"

#include <cstdint>
#include <memory>

namespace platform {

// What a sound buffer is created with.
struct BufferDesc {
    // Flag bits, with the values the game's sound code passes.
    static constexpr std::uint32_t kStatic = 0x2; // filled once (informational: every buffer is in memory)
    static constexpr std::uint32_t kCtrlFrequency = 0x20;
    static constexpr std::uint32_t kCtrlPan = 0x40;
    static constexpr std::uint32_t kCtrlVolume = 0x80;
    static constexpr std::uint32_t kGetCurrentPosition2 = 0x10000; // accurate play cursor (always so here)

    std::uint32_t flags = 0;
    std::uint32_t bytes = 0; // a whole number of frames of `format`, at least one
    PcmFormat format;
};

// The one or two parts of a locked region: the second part is the wrapped-around start of the
// buffer and is empty when the region does not reach the end.
struct SoundLock {
    std::uint8_t* part1 = nullptr;
    std::uint32_t bytes1 = 0;
    std::uint8_t* part2 = nullptr;
    std::uint32_t bytes2 = 0;
};

// A secondary buffer of the sound device: sample data in the buffer's own format, mixed into the
// device's output while it plays. Every call answers a soundresult (0 on success). A buffer made
// by Duplicate shares the sample data with its source and has its own cursor, state, volume, pan
// and frequency. Destroying the buffer releases it.
class SoundBuffer {
public:
    // GetStatus bits.
    static constexpr std::uint32_t kStatusPlaying = 0x1;
    static constexpr std::uint32_t kStatusBufferLost = 0x2;
    static constexpr std::uint32_t kStatusLooping = 0x4;

    static constexpr std::int32_t kVolumeMin = -10000; // hundredths of a decibel: silence
    static constexpr std::int32_t kVolumeMax = 0;
    static constexpr std::int32_t kPanLeft = -10000;
    static constexpr std::int32_t kPanRight = 10000;
    static constexpr std::uint32_t kFrequencyOriginal = 0;

    virtual ~SoundBuffer() = default;

    // Gives the writable region of `bytes` bytes from `offset` (both below the buffer size, the
    // region wrapping to the start), holding the buffer's present bytes. What is written there
    // reaches the buffer at Unlock, and the pointers are valid until then; one lock at a time.
    // kBufferLost while the buffer is lost.
    [[nodiscard]] virtual std::uint32_t Lock(std::uint32_t offset, std::uint32_t bytes, SoundLock& region) = 0;
    // Ends the lock; the part sizes may have been lowered to what was written.
    [[nodiscard]] virtual std::uint32_t Unlock(const SoundLock& region) = 0;

    // Plays from the current position, once to the end (which stops it and rewinds it to 0) or
    // looping for ever. kBufferLost while the buffer is lost.
    [[nodiscard]] virtual std::uint32_t Play(bool looping) = 0;
    // Stops; the position stays where it is.
    [[nodiscard]] virtual std::uint32_t Stop() = 0;
    // The play cursor (the next byte the mixer reads) and the write cursor (the first byte that may
    // still be changed safely; it equals the play cursor while the buffer is stopped).
    [[nodiscard]] virtual std::uint32_t GetCurrentPosition(std::uint32_t& play, std::uint32_t& write) = 0;
    // Moves the play cursor (rounded down to a whole frame); kInvalidParam past the end.
    [[nodiscard]] virtual std::uint32_t SetCurrentPosition(std::uint32_t offset) = 0;
    [[nodiscard]] virtual std::uint32_t GetStatus(std::uint32_t& status) = 0;

    // Attenuation in hundredths of a decibel, kVolumeMin (silence) to 0 (full); needs kCtrlVolume.
    [[nodiscard]] virtual std::uint32_t SetVolume(std::int32_t attenuation) = 0;
    [[nodiscard]] virtual std::uint32_t GetVolume(std::int32_t& attenuation) = 0;
    // kPanLeft to kPanRight: the far side is attenuated by that many hundredths of a decibel (heard
    // only on a stereo device); needs kCtrlPan.
    [[nodiscard]] virtual std::uint32_t SetPan(std::int32_t pan) = 0;
    [[nodiscard]] virtual std::uint32_t GetPan(std::int32_t& pan) = 0;
    // Frames a second, 100 to 100,000, or kFrequencyOriginal for the format's rate; needs
    // kCtrlFrequency.
    [[nodiscard]] virtual std::uint32_t SetFrequency(std::uint32_t frequency) = 0;
    [[nodiscard]] virtual std::uint32_t GetFrequency(std::uint32_t& frequency) = 0;

    // Clears the lost state once the device is restored (kBufferLost before that). The sample data
    // is kept, though callers should refill it as they would after any loss.
    [[nodiscard]] virtual std::uint32_t Restore() = 0;
    // A new buffer on the same sample data, stopped at position 0, with this buffer's volume, pan
    // and frequency.
    [[nodiscard]] virtual std::uint32_t Duplicate(std::unique_ptr<SoundBuffer>& copy) = 0;

    virtual std::uint32_t Bytes() const = 0;
    virtual const PcmFormat& Format() const = 0;
};

} // namespace platform
