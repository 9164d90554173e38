// The seeking family of exports: seeks, clip lists, frame information and closing.

#include "platform/msgbox/UnattendedMessageBox.h"
#include "video/api/ExportGuards.h"
#include "video/api/HelperLibrary.h"
#include "video/api/LibraryPlatform.h"
#include "video/api/Quilst32.h"
#include "video/api/StreamInfo.h"
#include "video/display/AuxLibrary.h"
#include "video/seek/ClipList.h"
#include "video/seek/ClipRange.h"
#include "video/seek/MacroblockDump.h"
#include "video/seek/StreamSeek.h"
#include "video/session/MovieSession.h"
#include "video/stream/MovieOpener.h"
#include "video/stream/MpegStream.h"

#include <array>
#include <cstdio>
#include <new>

using video::kIndexBesideMovie;
using video::MovieSession;
using video::MpegStream;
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

// Seeks to the frame and decodes silently up to it, so that it is the picture on screen.
std::int32_t ShowFrame(void* handle, std::int32_t frame)
{
    const std::int32_t sought = MPSSeek(handle, frame);
    if (sought < 0)
        return sought;
    const auto stepped = static_cast<std::int32_t>(SessionHandle::Player(handle)->Step(nullptr));
    return stepped < 0 ? stepped : sought;
}

constexpr const char* kDumpHeading = "Dumping for frame %ld macroblock %ld";
// The version word of the up-coding request that this library speaks.
constexpr std::uint32_t kUpcodeVersion = 1;
constexpr int kUpcodeSpeed = 50;
constexpr int kUpcodeRampStep = 99'999;

} // namespace

extern "C" {

std::int32_t MPSChopStream(void* handle, std::int32_t)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    if (!stream)
        return status::kNotOpen;
    if (stream->clips)
        return status::kSuccess; // a clip list is never chopped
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

std::int32_t MPSDumpMacroBlock(
    void* handle, std::int32_t frame, std::int32_t macroblock, void* lineCallback, std::uint32_t user)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    MovieSession* session = SessionHandle::Session(handle);
    if (!stream || !session)
        return status::kNotOpen;
    const auto send = reinterpret_cast<QstDumpLineFn>(lineCallback);
    const auto line = [&](const char* text) {
        if (send)
            send(handle, user, text);
    };
    std::array<char, 96> heading {};
    std::snprintf(
        heading.data(), heading.size(), kDumpHeading, static_cast<long>(frame), static_cast<long>(macroblock));
    line(heading.data());
    const std::int32_t shown = ShowFrame(handle, frame);
    if (shown < 0)
        return shown;
    const auto* picture = static_cast<const video::DecodedPicture*>(session->Player().Context().OnScreen());
    if (!picture)
        return status::kNotOpen;
    return video::DumpMacroblock(*picture, session->Source().Decoder().State(), macroblock, line)
        ? status::kSuccess
        : status::kBadArgument;
}

std::int32_t MPSGetBitmap(
    void* handle, std::int32_t type, std::int32_t width, std::int32_t height, void* buffer, std::int32_t frame)
{
    if (!SessionHandle::Stream(handle) || !SessionHandle::Session(handle))
        return status::kNotOpen;
    const std::int32_t shown = ShowFrame(handle, frame);
    if (shown < 0)
        return shown;
    return MPPGetCurrentBitmap(handle, type, width, height, buffer);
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
    if (stream && stream->clips) {
        // A clip list's virtual frame: enter its clip first, then seek the clip's own frame.
        const video::ClipList& list = *stream->clips;
        const int clip = list.map.ClipFor(frame);
        frame = list.map.RealFrame(clip, frame);
        if (clip != list.current) {
            if (const std::int32_t entered = video::SetCurrentRange(video::LibraryPlatform(), handle, clip);
                entered != status::kSuccess)
                return entered;
            stream = SessionHandle::Stream(handle);
        }
    }
    MovieSession* session = SessionHandle::Session(handle);
    if (!stream || !session)
        return status::kNotOpen;
    int speed = 0;
    session->Player().Pause(&speed);
    stream->flags &= ~MpegStream::kChoppedBits;
    video::StreamSeek* seek = SeekOf(*stream, *session);
    return seek ? seek->Seek(frame) : status::kOutOfMemory;
}

std::int32_t MPSUpcodeFrame(void* handle, std::int32_t frame, std::int32_t b, std::int32_t c, std::uint32_t* version)
{
    MovieSession* session = SessionHandle::Session(handle);
    if (!SessionHandle::Stream(handle) || !session)
        return status::kNotOpen;
    if (version && *version == 0)
        *version = kUpcodeVersion;
    if (version && *version != kUpcodeVersion)
        return status::kUnsupportedVersion;
    session->Player().SetPlaySpeed(kUpcodeSpeed, kUpcodeRampStep);
    const std::int32_t shown = ShowFrame(handle, frame);
    if (shown < 0)
        return shown;
    session->View().UpdateCurrentPicture();
    platform::Platform& platform = video::LibraryPlatform();
    platform::MessageBox& box = platform.messageBox ? *platform.messageBox : platform::UnattendedMessageBox();
    return static_cast<std::int32_t>(video::UpcodeFrameAux(video::AuxLibrary::Process(),
        session->Binding().currentPicture, video::OwnFolder(), box, b, c, static_cast<std::int32_t>(kUpcodeVersion)));
}

// The up-coding entry answers a status and hands nothing over, so there is nothing to free; the
// pointer is never passed to the allocator, since it comes from the caller.
std::int32_t MPSUpcodeFree(void* handle, void*)
{
    return SessionHandle::Stream(handle) ? status::kSuccess : status::kNotOpen;
}

std::int32_t MPSSeekPhysical(void* handle, std::uint32_t offset)
{
    return MPSSeekPhysicalNew(handle, offset, kIndexBesideMovie);
}

std::int32_t MPSSeekPhysicalNew(void* handle, std::uint32_t offset, std::int32_t indexSubfile)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    if (!stream)
        return status::kNotOpen;
    MovieSession* session = SessionHandle::Session(handle);
    // The index numbers pictures from the old start: it is neither written nor used exactly again.
    if (video::StreamSeek* seek = session ? SeekOf(*stream, *session) : stream->seek.get())
        seek->AfterPhysicalSeek(indexSubfile);
    if (!session) {
        stream->Restart(offset);
        return status::kNotOpen;
    }
    return session->RestartAt(offset);
}

std::int32_t MPSOpenVirtual(void* handle, const void* clips, std::int32_t clipCount, std::uint32_t options)
{
    if (SessionHandle::Stream(handle))
        return status::kAlreadyOpen;
    // An empty list has no frame to map: refused rather than kept.
    if (!handle || !clips || clipCount <= 0)
        return status::kBadArgument;
    return video::OpenClipList(handle, static_cast<const video::ClipEntry*>(clips), clipCount, options);
}

} // extern "C"
