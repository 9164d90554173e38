/*
 * Passes the video parser's events on to the bound frame index and drops them when none is bound,
 * so the parser can run with or without one. Of the events, only a group start answers back: it
 * turns the index's invalid-state status into one that stops the parser.
 */
#include "video/seek/IndexHooks.h"

#include "video/api/Status.h"
#include "video/decoder/DecoderStatus.h"
#include "video/index/FrameIndex.h"

namespace video {

bool IndexHooks::HasSequenceRecord() const
{
    // With no index bound the answer is true; only a bound index that has no sequence yet gives
    // false.
    return !index_ || !index_->Data().sequences.empty();
}

void IndexHooks::OnSequenceHeader(
    int width, int height, int aspect, int rate, int bitRate, int vbv, bool constrained, std::int32_t)
{
    if (index_)
        index_->OnSequenceHeader(width, height, aspect, rate, static_cast<std::uint32_t>(bitRate),
            static_cast<std::uint32_t>(vbv), constrained);
}

std::uint32_t IndexHooks::OnGopStart(std::uint32_t offset, std::int32_t)
{
    // The index closed the previous group: the parser stops and meets the start code again.
    if (index_ && index_->OnGopStart(offset) == status::kInvalidState)
        return kStatusBadData;
    return 0;
}

void IndexHooks::OnGop(std::uint32_t bytes, std::int32_t, int hours, int minutes, int seconds, int pictures)
{
    if (index_)
        index_->OnGop(bytes, hours, minutes, seconds, pictures);
}

void IndexHooks::OnPicture(int type, std::uint32_t offset, std::uint32_t bytesBehind, std::int32_t)
{
    if (index_)
        index_->OnPicture(type, offset, static_cast<int>(bytesBehind));
}

void IndexHooks::OnEndOfSequence(std::uint32_t offset, std::int32_t)
{
    // The index's status is dropped, so this event cannot stop the parser as a group start can.
    if (index_)
        static_cast<void>(index_->OnEndOfSequence(offset));
}

void IndexHooks::OnEndOfStream(std::uint32_t offset, std::int32_t)
{
    if (index_)
        index_->OnEndOfStream(offset);
}

} // namespace video
