#include "video/seek/StreamSeek.h"

#include "platform/Platform.h"
#include "video/api/Status.h"
#include "video/session/MovieSession.h"
#include "video/stream/MpegStream.h"

namespace video {

StreamSeek::StreamSeek(platform::Platform& platform, MovieSession& session, MpegStream& stream)
    : session_(session)
    , stream_(stream)
    , ports_(session, stream)
    , seekSession_ { index_, hooks_, ports_, stream.path, platform.progress.get(), platform.messageBox.get() }
    , seeker_(seekSession_)
    , stepBack_(seekSession_, seeker_.Exact())
{
    // Index entries hold positions in the video data, which only a bare video stream hands the
    // decoder whole: a system stream has no index and is sought by byte position.
    if (!stream.HasSystemLayer() && stream.indexSubfile >= 0) {
        // Bound to its aggregate sub-file, read on the first seek, never built nor written.
        index_ = std::make_unique<FrameIndex>(platform.messageBox.get());
        if (index_->InitFromAggregate(stream.path, stream.aggregatePath) == status::kSuccess)
            index_->SetAggregateSubFile(stream.indexSubfile);
        else
            index_.reset();
    } else if (!stream.HasSystemLayer()) {
        index_ = std::make_unique<FrameIndex>(platform.messageBox.get());
        if (index_->Load(stream.path) != status::kSuccess || !(index_->Flags() & FrameIndex::kPresent)) {
            index_ = std::make_unique<FrameIndex>(platform.messageBox.get());
            if (index_->BeginBuild(stream.path) != status::kSuccess)
                index_.reset();
        }
    }
    hooks_.Bind(index_.get());
    session.Source().Decoder().State().index = &hooks_;
    session.Source().SetStepBack([this](WorkReport* report) { return BackOne(report); });
}

std::int32_t StreamSeek::Seek(std::int32_t frame)
{
    const std::int32_t sought = seeker_.Seek(frame);
    next_ = seeker_.Exact().LastTarget();
    return sought;
}

std::uint32_t StreamSeek::BackOne(WorkReport* report)
{
    DecoderSource& source = session_.Source();
    std::int32_t next = next_;
    if (next < 0)
        next = source.LastDecoded() ? source.LastDecoded()->frameNumber : 0;
    ports_.SetDirectSteps(true);
    const std::uint32_t stepped = stepBack_.Run(next, report);
    ports_.SetDirectSteps(false);
    if (stepped != static_cast<std::uint32_t>(status::kPictureDecoded))
        return stepped;
    next_ = -1;
    // The picture rebuilt is the decoder's last target, numbered from the index.
    DecodedPicture* rebuilt = source.Decoder().State().decodeTarget;
    if (!rebuilt || rebuilt->frameNumber != next)
        return static_cast<std::uint32_t>(status::kInvalidState);
    source.SetLastDecoded(rebuilt);
    if (report) {
        report->frameNumber = next;
        report->type = static_cast<std::uint8_t>(rebuilt->codingType);
    }
    return stepped;
}

void StreamSeek::AfterPhysicalSeek(std::int32_t indexSubfile)
{
    if (index_ && indexSubfile >= 0 && !stream_.aggregatePath.empty()) {
        index_->Clear();
        if (index_->InitFromAggregate(stream_.path, stream_.aggregatePath) == status::kSuccess) {
            index_->SetAggregateSubFile(indexSubfile);
            stream_.indexSubfile = indexSubfile;
            seeker_.Exact().ReloadAggregate();
        } else {
            index_.reset(); // the archive is gone: the stream has no index now
            hooks_.Bind(nullptr);
        }
    }
    if (index_)
        index_->ClearChanged();
    ports_.SetOptions(SeekPorts::kNoExactSeek, SeekPorts::kNoExactSeek);
    hooks_.SetCurrentPicture(0);
    // Pictures are numbered from the new start now, not as the index numbers them.
    seeker_.Exact().ForgetCachedPictures();
}

} // namespace video
