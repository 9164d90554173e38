#pragma once

#include "platform/clock/Clock.h"
#include "platform/sound/WaveOut.h"
#include "video/audio/AudioDevice.h"
#include "video/audio/AudioFrameHeader.h"
#include "video/audio/AudioLayerDecoder.h"
#include "video/audio/AudioSink.h"
#include "video/audio/DisplayAttempt.h"
#include "video/audio/StrategyFilter.h"
#include "video/audio/SynthesisFilter.h"
#include "video/bitstream/BitReader.h"

#include <array>
#include <cstdint>
#include <memory>

namespace video {

// A movie's MPEG-1 audio decoder: finds layer I and II frames in the audio packets, decodes them
// into the synthesis filters and plays the result through its audio device, which is also the
// movie's clock. Runs on the host thread.
class AudioDecoder {
public:
    enum State { kOff = 0, kPlaying = 1, kWaitingForDevice = 2 };
    static constexpr std::size_t kCarryOverSize = 2048;

    AudioDecoder(platform::WaveOutDevices& devices, platform::Clock& clock);
    // Decodes the complete frames still held, closes the device and releases it.
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // One audio packet payload and its presentation time in 90 kHz units. Dropped while audio is
    // off. Answers 0.
    int Feed(const std::uint8_t* data, std::size_t length, std::uint64_t pts);
    // Turns audio on with quality 0 or 1; a sink given once stays for the stream's life.
    void SetQuality(int quality, AudioSink* sink);
    // Stops and closes the device, then turns audio off.
    void Flush();
    // Closes the device, then turns audio off.
    void Close();
    // Writes the description of the last header set up, cut to `size` bytes.
    void Describe(char* text, std::size_t size) const;

    void SetStrategyManager(StrategyFilter* manager);
    void SetDisplay(DisplayAttempt* display) { display_ = display; }

    // What the player reads and keeps here for its clock.
    int State() const { return state_; }
    AudioDevice* Device() const { return device_.get(); }
    bool ResyncRequested() const { return resync_; }
    void ClearResync() { resync_ = false; }
    std::int64_t StartTime() const { return startTime_; }
    double MsPerSample() const { return msPerSample_; }
    std::int64_t clockOffset = 0;

    std::size_t CarryOverCount() const { return carryCount_; }

private:
    static std::size_t Refill(BitReader& reader, void* user);
    void FeedBytes(const std::uint8_t* data, std::size_t length);
    void PointAt(const std::uint8_t* data, std::size_t length);
    std::size_t BytesInHand() const;
    std::size_t BytesRemaining() const;
    bool FindHeader();
    void Setup(const std::uint8_t* data, std::size_t length);
    void DecodeFrames();
    void SaveCarryOver();
    void Reset();

    platform::WaveOutDevices& devices_;
    platform::Clock& clock_;
    StrategyFilter* strategy_ = nullptr;
    AudioSink* sink_ = nullptr;
    DisplayAttempt* display_ = nullptr;
    int state_ = kOff;
    bool resync_ = true;
    bool firstFrame_ = true;
    const std::uint8_t* pending_ = nullptr;
    std::size_t pendingLength_ = 0;
    AudioFrameHeader header_;
    std::int64_t packetTime_ = 0;
    std::int64_t startTime_ = 0;
    bool startFlag_ = true;
    std::array<std::uint8_t, kCarryOverSize> carry_ {};
    std::array<std::uint8_t, kCarryOverSize> scratch_ {};
    std::size_t carryCount_ = 0;
    BitReader reader_;
    std::unique_ptr<AudioDevice> device_;
    std::array<std::unique_ptr<SynthesisFilter>, 2> filters_;
    AudioLayerDecoder layers_;
    int frequencyIndex_ = 0;
    bool stereo_ = false;
    int quality_ = 0;
    int appliedQuality_ = 0;
    double msPerSample_ = 0.0;
};

} // namespace video
