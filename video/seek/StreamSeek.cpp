#include "video/seek/StreamSeek.h"

#include "platform/Platform.h"
#include "video/api/Status.h"
#include "video/session/MovieSession.h"
#include "video/stream/MpegStream.h"

namespace video {

StreamSeek::StreamSeek(platform::Platform& platform, MovieSession& session, MpegStream& stream)
    : ports_(session, stream)
    , seekSession_ { index_, hooks_, ports_, stream.path, platform.progress.get(), platform.messageBox.get() }
    , seeker_(seekSession_)
{
    // Index entries hold positions in the video data, which only a bare video stream hands the
    // decoder whole: a system stream has no index and is sought by byte position.
    if (!stream.HasSystemLayer()) {
        index_ = std::make_unique<FrameIndex>(platform.messageBox.get());
        if (index_->Load(stream.path) != status::kSuccess || !(index_->Flags() & FrameIndex::kPresent)) {
            index_ = std::make_unique<FrameIndex>(platform.messageBox.get());
            if (index_->BeginBuild(stream.path) != status::kSuccess)
                index_.reset();
        }
    }
    hooks_.Bind(index_.get());
    session.Source().Decoder().State().index = &hooks_;
}

std::int32_t StreamSeek::Seek(std::int32_t frame)
{
    return seeker_.Seek(frame);
}

void StreamSeek::AfterPhysicalSeek()
{
    if (index_)
        index_->ClearChanged();
    ports_.SetOptions(SeekPorts::kNoExactSeek, SeekPorts::kNoExactSeek);
    hooks_.SetCurrentPicture(0);
}

} // namespace video
