#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Results of the wave-out calls, with the multimedia system's numbers.
namespace waveresult {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kError = 1;
inline constexpr std::uint32_t kBadDeviceId = 2;
inline constexpr std::uint32_t kAllocated = 4;
inline constexpr std::uint32_t kInvalidHandle = 5;
inline constexpr std::uint32_t kNoDriver = 6;
inline constexpr std::uint32_t kNoMemory = 7;
inline constexpr std::uint32_t kInvalidParam = 11;
inline constexpr std::uint32_t kBadFormat = 32;
inline constexpr std::uint32_t kStillPlaying = 33;
inline constexpr std::uint32_t kUnprepared = 34;
} // namespace waveresult

struct WaveFormat {
    std::uint32_t sampleRate = 22050;
    std::uint16_t channels = 1;
    std::uint16_t bitsPerSample = 16; // only 16-bit PCM is supported
};

// One block of samples handed to the device. The caller owns it and must not touch `data` while
// it is queued; the device calls the completion callback and then sets `done` when it has been
// played, or at once for every queued block on Reset and Close. `done` is set last: an owner who
// sees it may reuse the block at once, the callback having finished with it. `done` is atomic
// because the device's thread sets it while the owner polls it.
struct WaveBlock {
    const std::uint8_t* data = nullptr;
    std::uint32_t bytes = 0;
    std::atomic<bool> done = true;
    void* user = nullptr;
};

// An open wave-out stream. The completion callback runs on another thread; it must not call back
// into the stream.
class WaveOut {
public:
    virtual ~WaveOut() = default;
    // Queues a block; `done` is cleared until it has been played.
    [[nodiscard]] virtual std::uint32_t Write(WaveBlock& block) = 0;
    // Samples (frames of all channels) played since open or the last Reset.
    [[nodiscard]] virtual std::uint32_t Position(std::uint64_t& samples) = 0;
    [[nodiscard]] virtual std::uint32_t Pause() = 0;
    [[nodiscard]] virtual std::uint32_t Restart() = 0;
    // Stops at once and marks every queued block done (each gets its callback); the position
    // returns to 0.
    [[nodiscard]] virtual std::uint32_t Reset() = 0;
    // Resets, then closes; no callback runs after Close returns.
    [[nodiscard]] virtual std::uint32_t Close() = 0;
};

// The wave-out devices of the machine. Count 0 means there is none (open then fails with kNoDriver).
class WaveOutDevices {
public:
    using Completion = std::function<void(WaveBlock& block)>;
    virtual ~WaveOutDevices() = default;
    virtual std::uint32_t Count() = 0;
    // Devices without a playing thread of their own move their streams on here, completing the
    // blocks played by now; a user that waits for blocks to finish calls it. Others do nothing.
    virtual void Pump() { }
    [[nodiscard]] virtual std::uint32_t Open(
        const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream)
        = 0;
};

} // namespace platform
