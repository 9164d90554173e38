#pragma once

#include "video/audio/SinkFormat.h"

#include <atomic>
#include <cstdint>

namespace video {

// Results of the caller's sink objects: either of the two top bits set means failure.
inline constexpr std::uint32_t kSinkFailureMask = 0xC0000000u;
// GetPlayed's answer when the sink has no position yet.
inline constexpr std::uint32_t kSinkNoPosition = 0xD0192u;

constexpr bool SinkFailed(std::uint32_t result)
{
    return (result & kSinkFailureMask) != 0;
}

// The stream a caller's sink hands to the library's callback.
class AudioSinkStream {
public:
    virtual ~AudioSinkStream() = default;
    // Stores the bytes played since the last query.
    virtual std::uint32_t GetPlayed(std::uint32_t& bytes) = 0;
    // Asks for `length` writable bytes; answers up to two regions (the second may be null).
    virtual std::uint32_t Lock(std::uint32_t length, std::uint8_t*& first, std::uint32_t& firstLength,
        std::uint8_t*& second, std::uint32_t& secondLength)
        = 0;
    virtual std::uint32_t Unlock(
        std::uint8_t* first, std::uint32_t firstLength, std::uint8_t* second, std::uint32_t secondLength)
        = 0;
    // Called after every pending buffer has been copied.
    virtual std::uint32_t Commit() = 0;
};

// Called by the sink, from any thread, with the context given to Start. `blocksPlayed` is the
// sink's count of blocks played, which the callback takes and zeroes atomically. Answers 0.
using SinkCallback
    = std::uint32_t (*)(void* context, AudioSinkStream* stream, std::atomic<std::uint32_t>* blocksPlayed);

// An audio output object handed over by the caller in place of the wave-out device.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Called before every start, on stop and on close; no callback may run once it returns.
    virtual void Stop() = 0;
    virtual std::uint32_t Start(const SinkFormat& format, SinkCallback callback, void* context) = 0;
};

} // namespace video
