#pragma once

#include "video/audio/AudioDecoder.h"
#include "video/audio/DisplayAttempt.h"
#include "video/demux/DemuxListener.h"
#include "video/player/DecoderContext.h"
#include "video/player/PlayerPorts.h"

#include <cstdint>
#include <vector>

namespace video {

// A movie's sound as the player drives it: the audio decoder fed with the demultiplexer's audio
// payloads, its device as the A/V clock, and the display decision given a chance between packets
// and after every decoded audio frame. Without an audio stream (a bare video stream) every
// operation does nothing.
class MovieAudio final : public AudioPort, public DemuxListener, public DisplayAttempt {
public:
    MovieAudio(platform::WaveOutDevices& devices, platform::Clock& clock, bool hasAudio);
    // Detaches the strategy manager and the display before the decoder plays out.
    ~MovieAudio() override;

    // The player's context; set once the player exists, cleared before it goes.
    void SetContext(DecoderContext* context) { context_ = context; }
    AudioDecoder& Decoder() { return decoder_; }
    const AudioDecoder& Decoder() const { return decoder_; }

    // AudioPort.
    bool IsActive() const override;
    int QueuedBlocks() const override;
    void Enable(bool highQuality, AudioSink* sink) override;
    void Disable() override;
    void Flush() override;
    void SetStrategy(StrategyManager* manager) override;
    bool HasOutput() const override;
    std::int64_t Clock(std::uint32_t timerOffset) override;
    std::int64_t ResetClock() override;
    // The last clock reading, so that the timer continues from it when the audio has ended.
    std::int64_t PlayedPosition() override { return lastReading_; }

    // DemuxListener and DisplayAttempt.
    void FeedAudio(std::span<const std::uint8_t> payload, std::uint32_t timeStamp) override;
    void AttemptToDisplay() override;

    // Audio fed before sound is first turned on is kept, up to this many bytes, and decoded then:
    // the open decodes the first pictures before the host turns sound on, and the sound of those
    // pictures would otherwise be lost and the clock start late.
    static constexpr std::size_t kPrerollLimit = 65536;

private:
    struct Payload {
        std::vector<std::uint8_t> bytes;
        std::uint32_t timeStamp = 0;
    };

    AudioDecoder decoder_;
    platform::WaveOutDevices& devices_;
    platform::Clock& clock_;
    bool hasAudio_;
    DecoderContext* context_ = nullptr;
    std::int64_t lastReading_ = 0;
    bool everEnabled_ = false;
    std::vector<Payload> preroll_;
    std::size_t prerollBytes_ = 0;
};

} // namespace video
