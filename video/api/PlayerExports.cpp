// The player family of exports.

#include "video/api/ExportGuards.h"
#include "video/api/Quilst32.h"
#include "video/player/SessionPlayer.h"

using video::Guarded;
using video::kNotSupported;
using video::NeedPlayer;

extern "C" {

std::int32_t MPPDefineView(void* handle, const QstRect*, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPDefineWindow(void* handle, const QstWindowSpec*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPDrawRectangle(void* handle, std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPDumpContents(void* handle, const char*, std::uint32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPGetCurrentBitmap(void* handle, std::int32_t, std::int32_t, std::int32_t, void*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPGetDisplayMode(void* handle, std::uint32_t*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPDefineChromaKey(void* handle, const void*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPGetOptions(void* handle, std::uint32_t mask, std::uint32_t* options)
{
    video::SessionPlayer* player = video::SessionHandle::Player(handle);
    if (!player)
        return video::status::kNotOpen;
    if (!options)
        return video::status::kBadArgument;
    *options = player->Options() & mask;
    return video::status::kSuccess;
}

std::int32_t MPPDefineSpotLight(void* handle, std::int32_t, std::int32_t, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPPause(void* handle, std::int32_t*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPRealize(void* handle, void*, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPRedrawView(void* handle)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPReformat(void* handle)
{
    return NeedPlayer(handle);
}

std::int32_t MPPRenderAllocateArea(void* handle, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPRenderFrameBegin(void* handle, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPRenderFrameEnd(void* handle, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPRenderFrameInit(void* handle, std::uint32_t*, QstRect*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPRenderFrameTerm(void* handle)
{
    return NeedPlayer(handle);
}

std::int32_t MPPRenderFreeArea(void* handle)
{
    return NeedPlayer(handle);
}

std::int32_t MPPRenderGetAreaAddress(void* handle, void*, std::int32_t*, std::int32_t*, void**)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPSetDisplayMode(void* handle, std::uint32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPSetOptions(void* handle, std::uint32_t, std::uint32_t, void*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPSetPlaySpeed(void* handle, std::int32_t, std::int32_t)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

std::int32_t MPPStep(void* handle, void*)
{
    return Guarded(NeedPlayer(handle), kNotSupported);
}

} // extern "C"
