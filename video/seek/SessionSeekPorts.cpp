/*
 * Carries out the seek code's requests on an open session by passing them to its stream, decoder,
 * player and picture pool. The cached-picture methods look a frame up among the pictures still
 * held and rearrange the decoder's two references, keeping pointers and reference flags in step.
 * Pictures that lose their place go back to the pool. Option bits set here are kept apart from the
 * player's own, and the frame count is estimated from whatever the session knows at the moment.
 */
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
    // The two sets are only joined for reading: clearing a bit through SetOptions does not clear
    // it when the player has it set too.
    return session_.Player().Options() | own_;
}

void SessionSeekPorts::ResetInput()
{
    session_.Source().Decoder().ResetInput();
    session_.Player().Context().FlushQueue();
}

void SessionSeekPorts::RestartAtStart()
{
    // Input already in the decoder and pictures already queued belong to the old position, so both
    // are dropped once the read position has moved.
    ReadAt(stream_.StartOffset(), 0);
    ResetInput();
    session_.Source().Decoder().ResetCounters();
}

void SessionSeekPorts::ReadAt(std::uint64_t offset, std::uint32_t length)
{
    session_.ReadStreamAt(offset, length);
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
    // Counts attempts, so a step that fails is included.
    ++steps_;
    // Direct steps bypass the player because backward play already runs inside its work call.
    if (direct_) {
        PictureReport dropped;
        stepped = decoder.DecodePicture(&dropped);
        decoder.TakeReady(); // rebuilding: nothing decoded on the way is shown
    } else {
        stepped = session_.Player().Step(nullptr);
    }
    const DecoderState& state = decoder.State();
    // Neither path above fills the caller's report, so it is taken from the decode target here;
    // without a target it stays untouched.
    if (report && state.decodeTarget) {
        report->frameNumber = state.decodeTarget->frameNumber;
        report->type = static_cast<std::uint8_t>(state.codingType);
    }
    return stepped;
}

// Looks at the references and the screen before asking the pool. Among those three a picture must
// be complete, so one with the right number that is only partly decoded is passed over.
DecodedPicture* SessionSeekPorts::FindHeld(std::int32_t frame)
{
    const DecoderState& state = session_.Source().Decoder().State();
    auto* onScreen = static_cast<DecodedPicture*>(session_.Player().Context().OnScreen());
    for (DecodedPicture* picture : { state.newest, state.previous, onScreen })
        if (picture && picture->frameNumber == frame && (picture->flags & PlayerPicture::kComplete))
            return picture;
    return session_.Pictures().FindCached(frame);
}

void SessionSeekPorts::LetGo(DecodedPicture* picture, const DecodedPicture* keep)
{
    if (picture && picture != keep)
        session_.Pictures().Return(picture); // the pool keeps what is queued or on screen
}

// Moves the found picture in as newest and shifts the old newest down to previous. With newest 12
// and previous 9, taking 6 returns 9 to the pool and leaves newest 6, previous 12; taking 9 just
// swaps the two.
bool SessionSeekPorts::TakeCachedNewest(std::int32_t frame)
{
    DecodedPicture* found = FindHeld(frame);
    if (!found)
        return false;
    DecoderState& state = session_.Source().Decoder().State();
    if (found == state.newest)
        return true;
    // Emptying the slot keeps the block below from returning the very picture being promoted.
    if (found == state.previous)
        state.previous = nullptr;
    found->flags &= ~PlayerPicture::kPreviousReference;
    if (state.previous) {
        state.previous->flags &= ~PlayerPicture::kPreviousReference;
        LetGo(state.previous, found);
    }
    state.previous = state.newest;
    if (state.previous) {
        state.previous->flags &= ~PlayerPicture::kNewestReference;
        state.previous->flags |= PlayerPicture::kPreviousReference;
    }
    state.newest = found;
    found->flags |= PlayerPicture::kNewestReference;
    return true;
}

// Puts the found picture in the previous slot and, unlike TakeCachedNewest, also makes it the
// decode target. With newest 12 and previous 9, taking 12 returns 9 to the pool, leaves no newest
// reference and makes 12 the previous one.
bool SessionSeekPorts::TakeCachedPrevious(std::int32_t frame)
{
    DecodedPicture* found = FindHeld(frame);
    if (!found)
        return false;
    DecoderState& state = session_.Source().Decoder().State();
    // A picture that is already the previous reference must stay out of the pool, so only a
    // different one is let go.
    if (found != state.previous && state.previous) {
        state.previous->flags &= ~PlayerPicture::kPreviousReference;
        LetGo(state.previous, found);
    }
    // A picture is never both references: the next anchor decoded would show it again.
    if (found == state.newest) {
        state.newest = nullptr;
        found->flags &= ~PlayerPicture::kNewestReference;
    }
    state.previous = found;
    found->flags |= PlayerPicture::kPreviousReference;
    // StreamSeek::BackOne picks up the rebuilt picture from the decode target.
    state.decodeTarget = found;
    return true;
}

// Leaves both references and their flags alone, which suits a B picture, since no other picture is
// predicted from it.
bool SessionSeekPorts::TakeCachedTarget(std::int32_t frame)
{
    DecodedPicture* found = FindHeld(frame);
    if (!found)
        return false;
    session_.Source().Decoder().State().decodeTarget = found;
    session_.Source().SetLastDecoded(found);
    return true;
}

void SessionSeekPorts::InvalidateAfter(std::int32_t frame)
{
    session_.Pool().InvalidateAfter(frame);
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

// Gathers the facts and leaves the choice among them to EstimateFrameCount. The result is stored
// on each call, so it can feed the next one.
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
    // The decoder's count covers the movie only once the stream has ended; until then 0 is passed.
    sources.decoderCount = state.ended ? state.pictureCount : 0;
    // The former estimate is offered only while exact seeking is off, as after a physical seek,
    // and only if it is above 0.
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
