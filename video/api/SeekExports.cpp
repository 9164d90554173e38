// The seeking family of exports: seeks, clip lists, frame information and closing.

#include "video/api/ExportGuards.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/api/StreamInfo.h"
#include "video/seek/StreamSeek.h"
#include "video/session/MovieSession.h"
#include "video/stream/MovieOpener.h"
#include "video/stream/MpegStream.h"

#include <new>

using video::Guarded;
using video::kIndexBesideMovie;
using video::kNotSupported;
using video::MovieSession;
using video::MpegStream;
using video::NeedStream;
using video::SessionHandle;
namespace status = video::status;

namespace {

// The stream's seek machinery, made on first use; null when memory runs out.
video::StreamSeek* SeekOf(MpegStream& stream, MovieSession& session)
{
    if (!stream.seek)
        stream.seek.reset(new (std::nothrow) video::StreamSeek(video::LibraryPlatform(), session, stream));
    return stream.seek.get();
}

} // namespace

extern "C" {

std::int32_t MPSChopStream(void* handle, std::int32_t)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    if (!stream)
        return status::kNotOpen;
    // The next fetch hands the decoder a pack start code, which ends the stream; a seek clears it.
    stream->flags |= MpegStream::kChoppedBits;
    if (MovieSession* session = SessionHandle::Session(handle)) {
        session->Source().Decoder().ResetInput();
        session->Player().Context().FlushQueue();
    }
    return status::kSuccess;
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

std::int32_t MPSGetInfo(void* handle, void* info)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    MovieSession* session = SessionHandle::Session(handle);
    if (!stream || !session)
        return status::kNotOpen;
    if (!info)
        return status::kBadArgument;
    video::StreamSeek* seek = SeekOf(*stream, *session);
    if (!seek)
        return status::kOutOfMemory;
    video::StreamInfo::Write(info, *session, seek->Ports().FrameCount());
    return status::kSuccess;
}

std::int32_t MPSSeek(void* handle, std::int32_t frame)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    MovieSession* session = SessionHandle::Session(handle);
    if (!stream || !session)
        return status::kNotOpen;
    int speed = 0;
    session->Player().Pause(&speed);
    stream->flags &= ~MpegStream::kChoppedBits;
    video::StreamSeek* seek = SeekOf(*stream, *session);
    return seek ? seek->Seek(frame) : status::kOutOfMemory;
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

std::int32_t MPSSeekPhysicalNew(void* handle, std::uint32_t offset, std::int32_t)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    if (!stream)
        return status::kNotOpen;
    MovieSession* session = SessionHandle::Session(handle);
    // The index numbers pictures from the old start: it is neither written nor used exactly again.
    if (video::StreamSeek* seek = session ? SeekOf(*stream, *session) : stream->seek.get())
        seek->AfterPhysicalSeek();
    stream->Restart(offset);
    if (!session)
        return status::kNotOpen;
    session->Player().Context().FlushQueue();
    session->Source().Decoder().State().numberFromIndex = false;
    session->Source().Decoder().ResetAfterSeek();
    session->Player().MarkRepositioned();
    return static_cast<std::int32_t>(session->Player().Restart());
}

std::int32_t MPSOpenVirtual(void* handle, const void*, std::int32_t, std::uint32_t)
{
    if (SessionHandle::Stream(handle))
        return status::kAlreadyOpen;
    return kNotSupported;
}

} // extern "C"
