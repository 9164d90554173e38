#include "video/session/MovieAudio.h"

#include "video/strategy/StrategyManager.h"

namespace video {

MovieAudio::MovieAudio(platform::WaveOutDevices& devices, platform::Clock& clock, bool hasAudio)
    : decoder_(devices, clock)
    , devices_(devices)
    , clock_(clock)
    , hasAudio_(hasAudio)
{
    decoder_.SetDisplay(this);
}

MovieAudio::~MovieAudio()
{
    // The strategy manager goes with the player; once this returns the audio thread no longer
    // calls it.
    decoder_.SetStrategyManager(nullptr);
    decoder_.SetDisplay(nullptr);
    context_ = nullptr;
}

bool MovieAudio::IsActive() const
{
    const AudioDevice* device = decoder_.Device();
    return hasAudio_ && decoder_.State() == AudioDecoder::kPlaying && device && device->IsOpen();
}

int MovieAudio::QueuedBlocks() const
{
    if (!hasAudio_)
        return -1;
    // A device without a playing thread of its own finishes its played blocks now, so that a
    // player waiting for the queue to empty sees it happen.
    devices_.Pump();
    const AudioDevice* device = decoder_.Device();
    return device ? device->QueuedBlocks() : 0;
}

void MovieAudio::Enable(bool highQuality, AudioSink* sink)
{
    if (!hasAudio_)
        return;
    decoder_.SetQuality(highQuality ? 1 : 0, sink);
    if (everEnabled_)
        return;
    everEnabled_ = true;
    std::vector<Payload> kept;
    kept.swap(preroll_);
    prerollBytes_ = 0;
    for (const Payload& payload : kept)
        (void)decoder_.Feed(payload.bytes.data(), payload.bytes.size(), payload.timeStamp);
}

void MovieAudio::Disable()
{
    if (hasAudio_)
        decoder_.Close();
}

void MovieAudio::Flush()
{
    if (hasAudio_)
        decoder_.Flush();
}

void MovieAudio::SetStrategy(StrategyManager* manager)
{
    if (hasAudio_)
        decoder_.SetStrategyManager(manager);
}

bool MovieAudio::HasOutput() const
{
    return hasAudio_ && decoder_.Device() != nullptr;
}

std::int64_t MovieAudio::Clock(std::uint32_t timerOffset)
{
    AudioDevice* device = decoder_.Device();
    if (!device)
        return -1;
    // The player's timer reads system time - offset in 32-bit arithmetic; the device subtracts in
    // 64 bits, so an offset that wrapped below zero is handed over as the negative value it stands
    // for.
    const std::int64_t offset = timerOffset > clock_.Milliseconds()
        ? std::int64_t { timerOffset } - (std::int64_t { 1 } << 32)
        : std::int64_t { timerOffset };
    lastReading_ = device->Clock(decoder_.MsPerSample(), decoder_.State() != AudioDecoder::kOff,
        decoder_.ResyncRequested(), decoder_.StartTime(), offset);
    decoder_.ClearResync();
    return lastReading_;
}

std::int64_t MovieAudio::ResetClock()
{
    return AudioDevice::ResetClock(decoder_.Device());
}

void MovieAudio::FeedAudio(std::span<const std::uint8_t> payload, std::uint32_t timeStamp)
{
    if (!hasAudio_)
        return;
    if (!everEnabled_) {
        if (prerollBytes_ + payload.size() <= kPrerollLimit) {
            preroll_.push_back({ { payload.begin(), payload.end() }, timeStamp });
            prerollBytes_ += payload.size();
        }
        return;
    }
    (void)decoder_.Feed(payload.data(), payload.size(), timeStamp);
}

void MovieAudio::AttemptToDisplay()
{
    // The result is latched in the context; the work loop takes it at its next look.
    if (context_)
        (void)context_->AttemptToDisplay(nullptr);
}

} // namespace video
