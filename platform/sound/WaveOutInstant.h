#pragma once

#include "platform/sound/WaveOut.h"

#include <functional>

namespace platform {

// A wave-out device that plays every block the moment it is written: the block's bytes go to
// `onBlock` (when set) and the block is finished at once. For tools that decode to a file, and
// for fuzzing. Its position stays 0.
class WaveOutInstant final : public WaveOutDevices {
public:
    using OpenHandler = std::function<void(const WaveFormat& format)>;
    using BlockHandler = std::function<void(const std::uint8_t* data, std::uint32_t bytes)>;

    explicit WaveOutInstant(OpenHandler onOpen = nullptr, BlockHandler onBlock = nullptr)
        : onOpen_(std::move(onOpen))
        , onBlock_(std::move(onBlock))
    {
    }

    std::uint32_t Count() override { return 1; }
    [[nodiscard]] std::uint32_t Open(
        const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream) override;

private:
    OpenHandler onOpen_;
    BlockHandler onBlock_;
};

} // namespace platform
