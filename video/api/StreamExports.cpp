// The stream family of exports.

#include "video/api/ExportGuards.h"
#include "video/api/FrameReport.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/player/WorkStatus.h"
#include "video/seek/ClipList.h"
#include "video/session/MovieSession.h"
#include "video/stream/MovieOpener.h"
#include "video/stream/MpegStream.h"

#include <span>

using video::kIndexBesideMovie;
using video::MovieSession;
using video::SessionHandle;
namespace status = video::status;

namespace {

// The session of a handle that holds both a stream and a player, else null.
MovieSession* OpenSession(const void* handle)
{
    return SessionHandle::Stream(handle) ? SessionHandle::Session(handle) : nullptr;
}

// Where a clip of a clip list has played out: the end of its stream (in fast mode the decoder's
// own end result).
bool EndsClip(std::int32_t result)
{
    const auto status = static_cast<std::uint32_t>(result);
    return video::StatusCode(status) == video::StatusCode(video::kStatusEndOfStream)
        || status == video::kStatusPackStart;
}

bool HasNextClip(const void* handle)
{
    const video::MpegStream* stream = SessionHandle::Stream(handle);
    return stream && stream->clips && stream->clips->current + 1 < stream->clips->map.Count();
}

// A ramp step that reaches any speed at once.
constexpr int kImmediateRamp = 99'999;

} // namespace

extern "C" {

std::int32_t MPSGetAudioDelay(void* handle, std::int32_t* delay)
{
    MovieSession* session = OpenSession(handle);
    if (!session)
        return status::kNotOpen;
    if (delay)
        *delay = session->Player().Context().Timing().AudioDelay();
    return status::kSuccess;
}

std::int32_t MPSGetStats(void* handle, void* stats)
{
    MovieSession* session = OpenSession(handle);
    if (!session)
        return status::kNotOpen;
    if (!stats)
        return status::kBadArgument;
    video::StreamStats record;
    session->FillStatistics(record);
    record.Write(std::span<std::uint8_t, video::StreamStats::kSize>(
        static_cast<std::uint8_t*>(stats), video::StreamStats::kSize));
    return status::kSuccess;
}

std::int32_t MPSSetAudioDelay(void* handle, std::int32_t delay)
{
    MovieSession* session = OpenSession(handle);
    if (!session)
        return status::kNotOpen;
    session->Player().Context().Timing().SetAudioDelay(delay);
    return status::kSuccess;
}

std::int32_t MPSWork(void* handle, void* frameInfo)
{
    MovieSession* session = OpenSession(handle);
    if (!session)
        return status::kNotOpen;
    video::WorkReport report = video::FrameReport::Read(frameInfo);
    auto result = static_cast<std::int32_t>(session->Player().Work(&report));
    if (EndsClip(result) && HasNextClip(handle)) {
        // A clip list plays on: the next clip is entered at its first virtual frame and played at
        // the speed the clip before was played at.
        const int speed = session->Player().Speed().Current();
        const video::ClipList& list = *SessionHandle::Stream(handle)->clips;
        result = MPSSeek(handle, list.map.Clip(list.current + 1).firstVirtual);
        session = OpenSession(handle);
        if (result >= 0 && session) {
            session->Player().SetPlaySpeed(speed, kImmediateRamp);
            result = static_cast<std::int32_t>(session->Player().Work(&report));
        }
    }
    video::FrameReport::Write(frameInfo, report);
    return result;
}

std::int32_t MPSOpenAtOffset(
    void* handle, const char* path, std::uint32_t startOffset, std::uint32_t options, const char* aggregatePath)
{
    return MPSOpenAtOffsetNew(handle, path, startOffset, options, aggregatePath, kIndexBesideMovie);
}

std::int32_t MPSOpenAtOffsetNew(void* handle, const char* path, std::uint32_t startOffset, std::uint32_t options,
    const char* aggregatePath, std::int32_t indexSubfile)
{
    video::MovieOpener opener(video::LibraryPlatform());
    return opener.Open(handle, path, startOffset, options, aggregatePath, indexSubfile);
}

std::int32_t MPSGetStrategyName(void* handle, std::int32_t level, const char** name)
{
    MovieSession* session = OpenSession(handle);
    if (!session)
        return status::kNotOpen;
    if (!name)
        return status::kBadArgument;
    *name = session->Player().Context().Strategy().LevelName(level);
    return status::kSuccess;
}

} // extern "C"
