#include "video/tools/SeekDecoder.h"

#include "video/api/Status.h"
#include "video/decoder/DecoderStatus.h"
#include "video/player/PlayerPorts.h"
#include "video/seek/FrameCountEstimate.h"
#include "video/tools/DecodeLoop.h"

namespace video {
namespace {

// Two references, the B picture on show, the picture being decoded and two spare.
constexpr int kSeekPoolPictures = 6;

} // namespace

SeekDecoder::SeekDecoder(std::span<const std::uint8_t> stream, std::string moviePath, platform::ProgressDialog* dialog,
    platform::MessageBox* messageBox)
    : stream_(stream)
    , input_(stream)
    , pool_(kSeekPoolPictures)
    , decoder_(input_, pool_, ProcessIpcNamespace(), nullptr, &hooks_)
    , index_(std::make_unique<FrameIndex>(messageBox))
    , session_ { index_, hooks_, *this, std::move(moviePath), dialog, messageBox }
    , seeker_(session_)
{
}

std::int32_t SeekDecoder::Open()
{
    // A missing, stale or damaged index is built afresh while seeking.
    if (index_->Load(session_.moviePath) != status::kSuccess || !(index_->Flags() & FrameIndex::kPresent)) {
        index_ = std::make_unique<FrameIndex>(session_.messageBox);
        if (index_->BeginBuild(session_.moviePath) != status::kSuccess)
            index_.reset();
    }
    hooks_.Bind(index_.get());
    RestartAtStart();
    // The first two pictures, as a player's open decodes them: the sequence header is read and
    // the decoder has a position to estimate the frame count from.
    std::uint32_t first = Step(nullptr);
    if (static_cast<std::int32_t>(first) >= 0)
        first = Step(nullptr);
    return static_cast<std::int32_t>(first) < 0 ? static_cast<std::int32_t>(first) : status::kSuccess;
}

void SeekDecoder::SetOptions(std::uint32_t mask, std::uint32_t values)
{
    options_ = (options_ & ~mask) | (mask & values);
    decoder_.SetOptions(options_ & (kDropB | kDropP));
}

void SeekDecoder::RestartAtStart()
{
    input_.Seek(0);
    decoder_.ResetInput();
    decoder_.ResetCounters();
}

void SeekDecoder::ReadAt(std::uint64_t offset, std::uint32_t)
{
    input_.Seek(static_cast<std::size_t>(offset));
}

std::uint32_t SeekDecoder::Step(WorkReport* report)
{
    PictureReport dropped;
    const std::uint32_t decoded = decoder_.DecodePicture(&dropped);
    if (DecodedPicture* ready = decoder_.TakeReady(); ready && ready != shown_) {
        // A B picture is nobody's reference: it goes back to the pool once another is shown.
        if (shown_ && shown_->codingType == DecoderState::kTypeB)
            pool_.Return(shown_);
        shown_ = ready;
    }
    const DecoderState& state = decoder_.State();
    if (report && decoded == kStatusPictureHandled && state.decodeTarget) {
        report->frameNumber = state.decodeTarget->frameNumber;
        report->type = static_cast<std::uint8_t>(state.codingType);
    }
    return decoded;
}

std::uint32_t SeekDecoder::Next(const DecodedPicture*& shown)
{
    const DecodedPicture* before = shown_;
    const std::uint32_t stepped = Step(nullptr);
    shown = shown_ != before ? shown_ : nullptr;
    return stepped;
}

std::int32_t SeekDecoder::FrameCount()
{
    const DecoderState& state = decoder_.State();
    FrameCountSources sources;
    if (index_) {
        sources.indexAnswers = true;
        sources.indexUnusable = (index_->Flags() & FrameIndex::kUnusable) != 0;
        sources.indexComplete = IndexComplete(*index_);
        sources.indexPictures = IndexedPictures(*index_);
    }
    sources.decoderCount = state.ended ? state.pictureCount : 0;
    decoder_.GetPosition(sources.positionPictures, sources.positionOffset);
    sources.sourceSize = stream_.size();
    sources.bitRate = static_cast<std::uint32_t>(state.bitRate);
    sources.frameRate100 = state.rate;
    return EstimateFrameCount(sources);
}

} // namespace video
