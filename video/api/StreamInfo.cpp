#include "video/api/StreamInfo.h"

#include "video/session/MovieSession.h"

#include <cstring>

namespace video {
namespace {

// The record belongs to the caller and has no alignment promise: every field is copied bytewise.
template <typename T> void Put(void* info, std::size_t offset, T value)
{
    std::memcpy(static_cast<unsigned char*>(info) + offset, &value, sizeof value);
}

} // namespace

void StreamInfo::Write(void* info, MovieSession& session, std::int32_t frameCount)
{
    const DecoderState& state = session.Source().Decoder().State();
    // Every picture of a session is a decoded picture handed out by its picture supply.
    const auto* shown = static_cast<const DecodedPicture*>(session.Player().Context().OnScreen());
    Put(info, 0, static_cast<std::uint16_t>(state.width));
    Put(info, 2, static_cast<std::uint16_t>(state.height));
    Put(info, 4, static_cast<std::uint16_t>(state.rate > 0 ? state.rate : 0));
    Put(info, 8, frameCount);
    Put(info, 12, shown ? session.Source().VirtualFrame(shown->frameNumber) : 0);
    Put(info, 16, static_cast<std::uint16_t>(shown ? shown->codingType : 0));
    Put(info, 20, static_cast<std::int32_t>(state.bitRate));
    const std::uint8_t* data = shown ? shown->Data() : nullptr;
    Put(info, 24, data ? data + DecodedPicture::kDataAt : nullptr);
    Put(info, 32, data ? data + shown->chromaBase + DecodedPicture::kChromaHalf : nullptr);
    Put(info, 40, data ? data + shown->chromaBase : nullptr);
}

} // namespace video
