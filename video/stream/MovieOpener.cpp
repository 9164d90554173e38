#include "video/stream/MovieOpener.h"

#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/player/PlayerOptions.h"
#include "video/session/MovieSession.h"
#include "video/stream/FileSource.h"
#include "video/stream/InternetSource.h"
#include "video/stream/MpegStream.h"
#include "video/stream/SourceChoice.h"

#include <new>

namespace video {

std::int32_t MovieOpener::Open(void* handle, const char* path, std::uint32_t startOffset, std::uint32_t options,
    const char* aggregatePath, std::int32_t indexSubfile)
{
    return OpenStream(handle, path, startOffset, options, false, aggregatePath, indexSubfile);
}

std::int32_t MovieOpener::OpenClip(void* handle, const char* path, std::uint32_t options)
{
    return OpenStream(handle, path, 0, options, true);
}

std::int32_t MovieOpener::OpenStream(void* handle, const char* path, std::uint32_t startOffset, std::uint32_t options,
    bool localOnly, const char* aggregatePath, std::int32_t indexSubfile)
{
    if (!handle || !path)
        return status::kBadArgument;
    if (SessionHandle::Stream(handle))
        return status::kAlreadyOpen;

    const SourceChoice choice = SourceChoice::For(path);
    std::unique_ptr<InputSource> source;
    if (choice.kind == SourceChoice::Kind::Internet) {
        auto internet = std::unique_ptr<InternetSource>(new (std::nothrow) InternetSource(platform_.debugOutput));
        if (!internet || !internet->Bind())
            return status::kCannotOpen;
        source = std::move(internet);
    } else {
        source.reset(new (std::nothrow) FileSource);
        if (!source)
            return status::kCannotOpen;
    }
    const std::int32_t opened = source->Open(choice.location, 0);
    if (opened < 0)
        return opened;

    std::unique_ptr<MpegStream> stream;
    const std::int32_t created = MpegStream::Create(std::move(source), startOffset, stream);
    if (created != status::kSuccess)
        return created;
    if (stream->GetKind() == MpegStream::Kind::Unrecognised)
        return status::kNotMpeg;
    stream->path = choice.location;
    if (aggregatePath && indexSubfile >= 0) {
        stream->aggregatePath = aggregatePath;
        stream->indexSubfile = indexSubfile;
    }

    std::unique_ptr<MovieSession> session;
    const std::int32_t sessionStatus = MovieSession::Create(platform_, *stream, localOnly, session);
    if (sessionStatus != status::kSuccess)
        return sessionStatus;
    session->SetOptions(options, options, nullptr);
    // The first pictures, so that there is a picture on screen before play starts.
    const auto first = static_cast<std::int32_t>(session->Player().DecodeFirst());
    if (first < 0 && !(options & PlayerOptions::kOpenDespiteBadStart))
        return first;
    stream->sessionHandle = handle;
    SessionHandle::SetStream(handle, stream.release());
    SessionHandle::SetSession(handle, session.release());
    return status::kSuccess;
}

std::int32_t MovieOpener::Close(void* handle)
{
    MpegStream* stream = SessionHandle::Stream(handle);
    MovieSession* session = SessionHandle::Session(handle);
    if (!stream && !session)
        return status::kNotOpen;
    delete session;
    delete stream;
    SessionHandle::SetSession(handle, nullptr);
    SessionHandle::SetStream(handle, nullptr);
    return status::kSuccess;
}

} // namespace video
