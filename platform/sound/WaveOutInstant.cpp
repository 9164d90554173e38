/*
 * Finishes each block inside Write, on the caller's thread, so there is no queue for the other
 * calls to act on. The handler gets the bytes first, then the completion runs, then the block is
 * marked done.
 */
#include "platform/sound/WaveOutInstant.h"

namespace platform {

namespace {

class InstantStream final : public WaveOut {
public:
    InstantStream(WaveOutDevices::Completion onDone, const WaveOutInstant::BlockHandler& onBlock)
        : onDone_(std::move(onDone))
        , onBlock_(onBlock)
    {
    }
    std::uint32_t Write(WaveBlock& block) override
    {
        block.done = false;
        if (onBlock_)
            onBlock_(block.data, block.bytes);
        if (onDone_)
            onDone_(block);
        block.done = true;
        return waveresult::kOk;
    }
    std::uint32_t Position(std::uint64_t& samples) override
    {
        samples = 0;
        return waveresult::kOk;
    }
    std::uint32_t Pause() override { return waveresult::kOk; }
    std::uint32_t Restart() override { return waveresult::kOk; }
    std::uint32_t Reset() override { return waveresult::kOk; }
    std::uint32_t Close() override { return waveresult::kOk; }

private:
    WaveOutDevices::Completion onDone_;
    // Refers to the device's own handler, so the device must outlive its streams.
    const WaveOutInstant::BlockHandler& onBlock_;
};

} // namespace

std::uint32_t WaveOutInstant::Open(const WaveFormat& format, Completion onDone, std::unique_ptr<WaveOut>& stream)
{
    // No format is refused; the handler learns it before the new stream can deliver a block.
    if (onOpen_)
        onOpen_(format);
    stream = std::make_unique<InstantStream>(std::move(onDone), onBlock_);
    return waveresult::kOk;
}

} // namespace platform
