// The stream family of exports.

#include "video/api/ExportGuards.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/stream/MovieOpener.h"

using video::Guarded;
using video::kIndexBesideMovie;
using video::kNotSupported;
using video::NeedPlayer;
using video::NeedStream;

extern "C" {

std::int32_t MPSGetAudioDelay(void* handle, std::int32_t*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetStats(void* handle, void*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSSetAudioDelay(void* handle, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSWork(void* handle, void*)
{
    return Guarded(NeedStream(handle), Guarded(NeedPlayer(handle), kNotSupported));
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

std::int32_t MPSGetStrategyName(void* handle, std::int32_t, const char**)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

} // extern "C"
