// The stream family of exports.

#include "video/api/ExportGuards.h"
#include "video/api/FrameReport.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/session/MovieSession.h"
#include "video/stream/MovieOpener.h"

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
    const auto result = static_cast<std::int32_t>(session->Player().Work(&report));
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
