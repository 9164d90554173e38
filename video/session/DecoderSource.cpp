/*
 * Lets the player draw pictures from the video decoder. Each decode first copies the display
 * strategy's drop settings into the decoder, then turns the decoder's status into what the player
 * should show, keeping the latest showable picture in last_. The object also hands itself to the
 * decoder, and its display calls reach the bound context, if there is one.
 */
#include "video/session/DecoderSource.h"

#include "video/api/Status.h"
#include "video/display/DisplayControl.h"
#include "video/player/WorkStatus.h"

namespace video {

DecoderSource::DecoderSource(StreamInput& input, PictureSupply& pictures, AudioPort& audio, DisplayBinding& binding,
    const std::string& ipcNamespace)
    : decoder_(input, pictures, ipcNamespace, this)
    , audio_(audio)
    , binding_(binding)
{
    decoder_.ResetCounters();
}

void DecoderSource::UseStrategyLevel()
{
    if (!context_)
        return;
    const StrategyManager& strategy = context_->Strategy();
    DropStrategy& drop = decoder_.State().strategy;
    const auto level = static_cast<std::uint16_t>(strategy.Level());
    // Unchanged settings return early so that walkingBit keeps its place between pictures; it
    // restarts only when a setting changes.
    if (drop.level == level && drop.bSkipMask == strategy.BSkipMask() && drop.bSkipStartBit == strategy.BSkipStartBit())
        return;
    drop.level = level;
    drop.bSkipMask = strategy.BSkipMask();
    drop.bSkipStartBit = strategy.BSkipStartBit();
    drop.walkingBit = drop.bSkipStartBit;
}

std::uint32_t DecoderSource::DecodePicture(WorkReport* report)
{
    UseStrategyLevel();
    // Lent to AttemptToDisplay for the length of this decode only, and cleared afterwards because
    // the report belongs to the caller.
    report_ = report;
    PictureReport dropped;
    std::uint32_t status = decoder_.DecodePicture(&dropped);
    report_ = nullptr;
    // The end of the sequence hands over the last reference without decoding anything.
    if (status == kStatusPictureHandled && !decoder_.State().ended && delayClock_ && decodeDelay_ > 0)
        delayClock_->Sleep(decodeDelay_);
    if (status == kStatusPictureHandled) {
        // An anchor picture only displaces the previous one into display order; the first has
        // nothing to show yet, and a scanned picture (numbered -1) is never shown.
        DecodedPicture* ready = decoder_.TakeReady();
        // With nothing to show, the status becomes 0 and last_ keeps the earlier picture.
        if (ready && ready->frameNumber >= 0)
            last_ = ready;
        else
            status = 0;
    } else if (status == kStatusPictureDropped && report) {
        report->frameNumber = dropped.frameNumber;
        report->type = dropped.type;
    }
    if (StatusCode(status) == StatusCode(kStatusEndOfStream) && context_)
        context_->Strategy().SetHold(true);
    return status;
}

std::uint32_t DecoderSource::StepBack(WorkReport* report)
{
    // The callback is installed by StreamSeek; until then backward steps are refused.
    return stepBack_ ? stepBack_(report) : kWorkCannotStepBack;
}

void DecoderSource::ResetParsing()
{
    // The last picture comes from before the jump, so it is forgotten along with the parse state.
    last_ = nullptr;
    decoder_.ResetAfterSeek();
}

// Refuses every frame number; seeking runs through StreamSeek instead.
std::uint32_t DecoderSource::Seek(std::int32_t)
{
    return static_cast<std::uint32_t>(status::kInvalidState);
}

std::uint32_t DecoderSource::AttemptToDisplay(PictureReport*)
{
    // Passes on the report of the decode in progress, not the argument, which is ignored.
    return context_ ? context_->AttemptToDisplay(report_) : 0;
}

void DecoderSource::ResizeView(int width, int height)
{
    // The qualifier is needed because the member's name hides the free function.
    video::ResizeView(binding_, width, height);
}

void DecoderSource::ResetStrategyFilter()
{
    if (context_)
        context_->Strategy().ResetFilters();
}

} // namespace video
