#include "video/seek/SessionSeekPorts.h"

#include "video/decoder/DecoderStatus.h"
#include "video/index/FrameIndex.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/FrameCountEstimate.h"
#include "video/seek/StreamSeek.h"
#include "video/session/MovieSession.h"
#include "video/stream/MpegStream.h"

namespace video {

std::uint32_t SessionSeekPorts::Options() const
{
    return session_.Player().Options() | own_;
}

void SessionSeekPorts::ResetInput()
{
    session_.Source().Decoder().ResetInput();
    session_.Player().Context().FlushQueue();
}

void SessionSeekPorts::RestartAtStart()
{
    ReadAt(stream_.StartOffset(), 0);
    ResetInput();
    session_.Source().Decoder().ResetCounters();
}

void SessionSeekPorts::ReadAt(std::uint64_t offset, std::uint32_t length)
{
    stream_.ReadAt(offset, length);
    session_.Input().Reposition();
}

void SessionSeekPorts::ResetAfterSeek()
{
    session_.Source().Decoder().ResetAfterSeek();
}

void SessionSeekPorts::NumberNextFromIndex()
{
    session_.Source().Decoder().State().numberFromIndex = true;
}

std::uint32_t SessionSeekPorts::Step(WorkReport* report)
{
    VideoDecoder& decoder = session_.Source().Decoder();
    std::uint32_t stepped = 0;
    if (direct_) {
        PictureReport dropped;
        stepped = decoder.DecodePicture(&dropped);
        decoder.TakeReady(); // rebuilding: nothing decoded on the way is shown
    } else {
        stepped = session_.Player().Step(nullptr);
    }
    const DecoderState& state = decoder.State();
    if (report && state.decodeTarget) {
        report->frameNumber = state.decodeTarget->frameNumber;
        report->type = static_cast<std::uint8_t>(state.codingType);
    }
    return stepped;
}

std::uint64_t SessionSeekPorts::SourceSize() const
{
    return stream_.SourceSize();
}

std::uint64_t SessionSeekPorts::SourcePosition() const
{
    return stream_.bufferStartPosition;
}

std::uint32_t SessionSeekPorts::StartOffset() const
{
    return stream_.StartOffset();
}

bool SessionSeekPorts::HasSystemLayer() const
{
    return stream_.HasSystemLayer();
}

std::int32_t SessionSeekPorts::FrameCount()
{
    const VideoDecoder& decoder = session_.Source().Decoder();
    const DecoderState& state = decoder.State();
    FrameCountSources sources;
    if (const StreamSeek* seek = stream_.seek.get(); seek && seek->Index()) {
        const FrameIndex& index = *seek->Index();
        sources.indexAnswers = true;
        sources.indexUnusable = (index.Flags() & FrameIndex::kUnusable) != 0;
        sources.indexComplete = IndexComplete(index);
        sources.indexPictures = IndexedPictures(index);
    }
    sources.decoderCount = state.ended ? state.pictureCount : 0;
    sources.useLastEstimate = (Options() & kNoExactSeek) != 0 && lastEstimate > 0;
    sources.lastEstimate = lastEstimate;
    decoder.GetPosition(sources.positionPictures, sources.positionOffset);
    sources.sourceSize = stream_.SourceSize();
    sources.systemLayer = stream_.HasSystemLayer();
    sources.rateBound = stream_.rateBound;
    sources.bitRate = static_cast<std::uint32_t>(state.bitRate);
    sources.frameRate100 = state.rate;
    lastEstimate = EstimateFrameCount(sources);
    return lastEstimate;
}

} // namespace video
