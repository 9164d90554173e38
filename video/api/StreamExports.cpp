// The stream family of exports.

#include "video/api/ExportGuards.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/stream/MovieOpener.h"

using video::Guarded;
using video::kNotSupported;
using video::NeedPlayer;
using video::NeedStream;

namespace {

constexpr std::int32_t kIndexBesideMovie = -1;

} // namespace

extern "C" {

std::int32_t MPSChopStream(void* handle, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSClose(void* handle)
{
    return video::MovieOpener::Close(handle);
}

std::int32_t MPSDumpMacroBlock(void* handle, std::int32_t, std::int32_t, void*, std::uint32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetAudioDelay(void* handle, std::int32_t*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetBitmap(void* handle, std::int32_t, std::int32_t, std::int32_t, void*, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetInfo(void* handle, void*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetStats(void* handle, void*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSSeek(void* handle, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSSetAudioDelay(void* handle, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSUpcodeFrame(void* handle, std::int32_t, std::int32_t, std::int32_t, std::uint32_t*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSUpcodeFree(void* handle, void*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSWork(void* handle, void*)
{
    return Guarded(NeedStream(handle), Guarded(NeedPlayer(handle), kNotSupported));
}

std::int32_t MPSSeekPhysical(void* handle, std::uint32_t offset)
{
    return MPSSeekPhysicalNew(handle, offset, kIndexBesideMovie);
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

std::int32_t MPSSeekPhysicalNew(void* handle, std::uint32_t, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetStrategyName(void* handle, std::int32_t, const char**)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSOpenVirtual(void* handle, const void*, std::int32_t, std::uint32_t)
{
    if (video::SessionHandle::Stream(handle))
        return video::status::kAlreadyOpen;
    return kNotSupported;
}

} // extern "C"
