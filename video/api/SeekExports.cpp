// The seeking family of exports: seeks, clip lists, frame information and closing.

#include "video/api/ExportGuards.h"
#include "video/api/Quilst32.h"
#include "video/stream/MovieOpener.h"

using video::Guarded;
using video::kIndexBesideMovie;
using video::kNotSupported;
using video::NeedStream;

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

std::int32_t MPSGetBitmap(void* handle, std::int32_t, std::int32_t, std::int32_t, void*, std::int32_t)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSGetInfo(void* handle, void*)
{
    return Guarded(NeedStream(handle), kNotSupported);
}

std::int32_t MPSSeek(void* handle, std::int32_t)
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

std::int32_t MPSSeekPhysical(void* handle, std::uint32_t offset)
{
    return MPSSeekPhysicalNew(handle, offset, kIndexBesideMovie);
}

std::int32_t MPSSeekPhysicalNew(void* handle, std::uint32_t, std::int32_t)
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
