#pragma once

#include "platform/sound/PcmFormat.h"
#include "platform/sound/SoundBuffer.h"

#include <cstdint>
#include <memory>

namespace platform {

// The sound device: one output at a primary format, into which every playing buffer is mixed.
// All calls come from the program's main thread; the mixing itself may run on an audio thread.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Starts the output at the primary format (PCM, 16-bit, 1 or 2 channels); calling it again
    // changes the format. kBadFormat for another format, kNoDriver when no output can start.
    [[nodiscard]] virtual std::uint32_t Open(const PcmFormat& primary) = 0;
    // Gives up the output (so that another user can have the audio hardware); every buffer stops
    // and reports itself lost until Restore and its own Restore.
    virtual void Release() = 0;
    // Takes the output back after Release; kUninitialized when the device was never opened.
    [[nodiscard]] virtual std::uint32_t Restore() = 0;
    // Open and not released.
    virtual bool IsActive() const = 0;

    // A stopped buffer filled with silence; kUninitialized unless active, kBadFormat or
    // kInvalidParam for a description that cannot be played.
    [[nodiscard]] virtual std::uint32_t CreateBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& buffer) = 0;
};

} // namespace platform
