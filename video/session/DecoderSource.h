#pragma once

#include "platform/clock/Clock.h"
#include "video/decoder/VideoDecoder.h"
#include "video/display/DisplayBinding.h"
#include "video/player/DecoderContext.h"
#include "video/player/PlayerPorts.h"

#include <cstdint>
#include <functional>
#include <string>

namespace video {

// The video decoder as the player's picture source, and the player as the decoder's host: the
// display decision runs before every start code, the strategy level in force steers which
// pictures are dropped, and a change of the picture size reaches the display binding.
class DecoderSource final : public PictureSource, public DecoderHost {
public:
    // The decoder's coefficient tables are shared in `ipcNamespace`.
    DecoderSource(StreamInput& input, PictureSupply& pictures, AudioPort& audio, DisplayBinding& binding,
        const std::string& ipcNamespace);

    // Diagnostics: every decoded picture takes this much longer on the clock, to play a movie as a
    // machine too slow for it would.
    void SetDecodeDelay(platform::Clock* clock, std::uint32_t milliseconds)
    {
        delayClock_ = clock;
        decodeDelay_ = milliseconds;
    }
    // The player's context; set once the player exists, before the first decode.
    void SetContext(DecoderContext* context) { context_ = context; }
    VideoDecoder& Decoder() { return decoder_; }
    const VideoDecoder& Decoder() const { return decoder_; }

    // PictureSource.
    std::uint32_t DecodePicture(WorkReport* report) override;
    // Backward play through the frame index, once the seek machinery has connected it.
    std::uint32_t StepBack(WorkReport* report) override;
    PlayerPicture* LastDecoded() override { return last_; }
    bool EndOfStream() const override { return decoder_.State().ended; }
    void ClearEndOfStream() override { decoder_.State().ended = false; }
    std::int32_t NextFrameNumber() const override { return decoder_.State().displayCounter; }
    int PictureWidth() const override { return decoder_.State().width; }
    int FrameRate() const override { return decoder_.State().rate; }
    void SetOptions(std::uint32_t options) override { decoder_.SetOptions(options); }
    void ResetParsing() override;
    // Positioning needs the frame index, which this source does not have.
    std::uint32_t Seek(std::int32_t frame) override;
    // A clip of a clip list reports its frames shifted into the list's virtual numbers.
    std::int32_t VirtualFrame(std::int32_t frame) const override { return frame + virtualShift_; }
    void SetVirtualShift(std::int32_t shift) { virtualShift_ = shift; }
    // The seek machinery's backward step; without one the source cannot step back.
    void SetStepBack(std::function<std::uint32_t(WorkReport*)> stepBack) { stepBack_ = std::move(stepBack); }
    // The picture a backward step rebuilt, for the player to show next.
    void SetLastDecoded(PlayerPicture* picture) { last_ = picture; }

    // DecoderHost.
    std::uint32_t AttemptToDisplay(PictureReport* report) override;
    bool AudioActive() override { return audio_.IsActive(); }
    int QueuedAudioBlocks() override { return audio_.QueuedBlocks(); }
    void ResizeView(int width, int height) override;
    void ResetStrategyFilter() override;

private:
    // Hands the level in force to the decoder's drop logic; the walking bit restarts when the
    // level changes.
    void UseStrategyLevel();

    VideoDecoder decoder_;
    AudioPort& audio_;
    DisplayBinding& binding_;
    DecoderContext* context_ = nullptr;
    WorkReport* report_ = nullptr; // the work call's report while a decode runs
    PlayerPicture* last_ = nullptr;
    platform::Clock* delayClock_ = nullptr;
    std::uint32_t decodeDelay_ = 0;
    std::int32_t virtualShift_ = 0;
    std::function<std::uint32_t(WorkReport*)> stepBack_;
};

} // namespace video
