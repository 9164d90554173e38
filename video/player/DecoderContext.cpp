/*
 * Decides, call by call, whether the picture at the head of the display queue is shown, dropped or
 * left waiting, and tracks who still needs each picture buffer. Decoded pictures enter through the
 * queue and leave it to the screen or the pool; a buffer goes back only when no flag claims it.
 * Each outcome is latched, and later attempts repeat it until the latches are cleared. Timed
 * pictures follow the clock, while untimed ones and fast mode are paced by a computed earliest
 * time. Queue depth, lateness and audio level also steer the strategy manager towards better or
 * worse decoding.
 */
#include "video/player/DecoderContext.h"

#include "video/player/PlayerOptions.h"
#include "video/player/WorkStatus.h"

#include <algorithm>

namespace video {

namespace {

// The coding type held in bit 31 of the two skipped-type masks.
std::uint8_t OldestSkippedType(const PlayerPicture& picture)
{
    // One mask holds the upper bit of each type, the other the lower: 1 and 0 at the top give type
    // 2.
    return static_cast<std::uint8_t>(((picture.skippedTypesHigh >> 31) << 1) | (picture.skippedTypesLow >> 31));
}

} // namespace

DecoderContext::DecoderContext(const PlayerServices& services, const PlaySpeed& speed)
    : services_(services)
    , speed_(speed)
    , clock_(services.clock, services.audio)
    , strategy_(services.registry, services.debugger)
{
}

DecoderContext::~DecoderContext()
{
    // The audio output must stop feeding the strategy manager before it goes.
    services_.audio.SetStrategy(nullptr);
}

bool DecoderContext::Fast() const
{
    return (options_ & PlayerOptions::kFast) != 0;
}

void DecoderContext::ResetTiming()
{
    earliestNext_ = DisplayTiming::kNoTime;
    timing_.SetClockBase(DisplayTiming::kNoTime);
    timing_.SetFrameBase(-1);
}

// Unlike FlushQueue, this neither clears the flags of the popped pictures nor hands them to the
// pool; the queue and the screen pointer simply let go of them.
void DecoderContext::Restart()
{
    while (queue_.Pop()) { }
    QueueChanged();
    onScreen_ = nullptr;
    ClearLatches();
    latchedFrame_ = -1;
    ResetTiming();
    lastReading_ = kNoReading;
    timing_.ResetReference();
}

// To be called after each change of the queue, so that the strategy manager works with the current
// span.
void DecoderContext::QueueChanged()
{
    strategy_.RecordSpan(static_cast<std::int32_t>(queue_.Span()));
}

// Accepts null. A single matching flag is enough to keep the picture out of the pool.
void DecoderContext::ReturnUnlessKept(PlayerPicture* picture, std::uint32_t keepFlags)
{
    if (picture && (picture->flags & keepFlags) == 0)
        services_.pool.Return(picture);
}

void DecoderContext::Enqueue(PlayerPicture* picture)
{
    if (picture->flags & PlayerPicture::kQueued) {
        services_.debugger.Write(kRequeueText);
        return;
    }
    // The queue holds at most 85 pictures, far more than the pool has buffers; a picture that
    // does not fit stays unqueued rather than overwriting a waiting one.
    if (!queue_.Push(picture))
        return;
    // Set only after the push succeeded, so the flag agrees with what the queue holds.
    picture->flags |= PlayerPicture::kQueued;
    QueueChanged();
}

void DecoderContext::FlushQueue()
{
    while (PlayerPicture* picture = queue_.Pop()) {
        picture->flags &= ~(PlayerPicture::kQueued | PlayerPicture::kExamined);
        // The skipped frames waiting to be reported with this picture are forgotten too, as it may
        // be reused for another frame.
        picture->skippedCount = 0;
        picture->skippedTypesLow = picture->skippedTypesHigh = 0;
        ReturnUnlessKept(picture, PlayerPicture::kKeptFromPool);
    }
    QueueChanged();
}

void DecoderContext::PutOnScreen(PlayerPicture* picture)
{
    // Without this exit, showing the same picture again could return its buffer to the pool while
    // it is still on screen.
    if (picture == onScreen_)
        return;
    if (onScreen_) {
        onScreen_->flags &= ~PlayerPicture::kOnScreen;
        // The replaced picture may still serve as a reference or wait in the queue; only otherwise
        // is its buffer free.
        ReturnUnlessKept(
            onScreen_, PlayerPicture::kNewestReference | PlayerPicture::kPreviousReference | PlayerPicture::kQueued);
    }
    onScreen_ = picture;
    if (picture)
        picture->flags |= PlayerPicture::kOnScreen;
}

void DecoderContext::Latch(bool shown, const PlayerPicture& picture, std::int32_t frame, WorkReport* report)
{
    (shown ? shownLatch_ : dropLatch_) = true;
    latchedFrame_ = frame;
    latchedType_ = picture.codingType;
    if (report) {
        report->frameNumber = frame;
        report->type = picture.codingType;
    }
}

// Returns 0 when nothing is due yet. The order of the tests matters: a latched result comes first,
// then frames skipped before the head, and only then the clock.
std::uint32_t DecoderContext::AttemptToDisplay(WorkReport* report)
{
    if (report) {
        report->bestLevel = static_cast<std::uint8_t>(strategy_.BestLevel());
        report->currentLevel = static_cast<std::uint8_t>(strategy_.Level());
        // 255 stands for no audio (-1); a level that does not fit the byte reads as 254.
        const int level = services_.audio.QueuedBlocks();
        report->audioBlocks = static_cast<std::uint8_t>(level < 0 ? 255 : std::min(level, 254));
        report->queueDepth = static_cast<std::uint8_t>(queue_.Depth());
    }
    if (shownLatch_ || dropLatch_) {
        if (report) {
            report->frameNumber = latchedFrame_;
            report->type = latchedType_;
        }
        return shownLatch_ ? kWorkShown : kWorkDropped;
    }
    PlayerPicture* head = queue_.Head();
    if (!head)
        return 0;
    // Handled before the clock is read, one frame per call, so skipped frames are reported ahead
    // of the picture that carries them.
    if (head->skippedCount > 0)
        return ReportSkipped(*head, report);

    const std::int64_t now = clock_.Now();
    if (now == -1)
        return kWorkStopped;
    lastNow_ = now;

    if (head->displayTime == DisplayTiming::kNoTime) {
        // Waits only while the clock lies between the last reading and the earliest time. A
        // reading below the last one means the clock went back, and the picture is shown at once.
        if (lastReading_ <= now && now <= earliestNext_) {
            lastReading_ = now;
            return 0;
        }
        earliestNext_ = lastReading_ = now;
        const std::uint32_t status = ShowHead(report);
        if (!Fast())
            services_.view.Redraw();
        return status;
    }

    if (Fast())
        return PaceFast(*head, now, report);
    // With the audio dry and no buffer free nothing can be decoded until the head is shown.
    const bool showNow = (options_ & PlayerOptions::kAdaptive) && CheckStrategy(now);
    if (!showNow) {
        const std::int64_t displayTime = head->displayTime;
        const PlayerPicture* next = queue_.Second();
        // A late head is dropped only if the next picture is still ahead of its time; when that
        // one is due as well, the head is shown so that the display keeps moving.
        if (now > displayTime + kLateToDrop && next && next->displayTime > now + kDueWithin)
            return DropHead(report);
        // Waits for a head in the near future. One beyond kFarAhead is shown now instead of
        // holding up the queue.
        if (now + kDueWithin <= displayTime && displayTime <= now + kFarAhead)
            return 0;
    }
    const std::uint32_t status = ShowHead(report);
    services_.view.Redraw();
    return status;
}

std::uint32_t DecoderContext::ReportSkipped(PlayerPicture& head, WorkReport* report)
{
    // Counts from the oldest skipped frame towards the head: head 20 with 3 skipped gives 17, 18,
    // 19 over three calls, or 23, 22, 21 when playing backward.
    const std::int32_t frame
        = speed_.Backward() ? head.frameNumber + head.skippedCount : head.frameNumber - head.skippedCount;
    // The skipped frame uses up its share of time, which pushes the next paced picture back by one
    // period.
    if (head.displayTime == DisplayTiming::kNoTime || Fast())
        earliestNext_ += timing_.FramePeriod(speed_.Magnitude());
    dropLatch_ = true;
    latchedFrame_ = frame;
    latchedType_ = OldestSkippedType(head);
    if (report) {
        report->frameNumber = frame;
        report->type = latchedType_;
    }
    --head.skippedCount;
    // Moves the next skipped type up to bit 31 for the following call.
    head.skippedTypesLow <<= 1;
    head.skippedTypesHigh <<= 1;
    return kWorkDropped;
}

// True only when active audio has run dry and no buffer is free. Without audio, the queue depth
// decides: under 3 lowers the level, over 5 raises it, and either one starts a pause before the
// next check. Depths 3 to 5 change nothing and start no pause.
bool DecoderContext::CheckStrategy(std::int64_t now)
{
    if (services_.audio.IsActive()) {
        strategy_.Adjust();
        return services_.audio.QueuedBlocks() == 0 && !services_.pool.HasFree();
    }
    if (nextStrategyCheck_ >= now)
        return false;
    const int depth = queue_.Depth();
    if (depth < 3) {
        strategy_.Worse();
        nextStrategyCheck_ = now + kStrategyCheckPeriod;
    } else if (depth > 5) {
        strategy_.BetterAndReport();
        nextStrategyCheck_ = now + kStrategyCheckPeriod;
    }
    return false;
}

std::uint32_t DecoderContext::PaceFast(PlayerPicture& head, std::int64_t now, WorkReport* report)
{
    // Marks a head already counted, so repeated calls while it waits do not weigh it again in the
    // averages.
    const bool examined = (head.flags & PlayerPicture::kExamined) != 0;
    if (now < earliestNext_ - kFastEarly) {
        if (examined)
            return 0;
        head.flags |= PlayerPicture::kExamined;
        // A moving average, so a brief peak has little effect: starting from 0, a steady depth of
        // 4 passes 3 only at the 14th picture.
        depthAverage_ = 0.1 * queue_.Depth() + 0.9 * depthAverage_;
        if (depthAverage_ > 3) {
            strategy_.BetterAndReport();
            depthAverage_ = 0;
        }
        latenessAverage_ = 0;
        return 0;
    }
    if (!examined) {
        head.flags |= PlayerPicture::kExamined;
        if (now > earliestNext_) {
            // Starting from 0, one picture 60 clock units late gives 6 and lowers the level at
            // once; 40 late gives 4 and does not.
            latenessAverage_ = 0.1 * static_cast<double>(now - earliestNext_) + 0.9 * latenessAverage_;
            if (latenessAverage_ > 5) {
                strategy_.Worse();
                latenessAverage_ = depthAverage_ = 0;
            }
        } else {
            depthAverage_ *= 0.9;
            latenessAverage_ *= 0.9;
        }
    }
    const int rate = timing_.FrameRate();
    // An unknown frame rate leaves no period to pace by: the next picture is due at once.
    earliestNext_
        = rate > 0 ? now + static_cast<std::int64_t>(10'000'000.0 / (double(speed_.Magnitude()) * rate)) : now;
    return ShowHead(report);
}

// Needs a non-empty queue, as does ShowHead; neither tests the popped pointer.
std::uint32_t DecoderContext::DropHead(WorkReport* report)
{
    PlayerPicture* head = queue_.Pop();
    head->flags &= ~(PlayerPicture::kQueued | PlayerPicture::kExamined);
    QueueChanged();
    LogHandled(*head, false);
    Latch(false, *head, head->frameNumber, report);
    // Comes last because the log and the latch still read the picture.
    ReturnUnlessKept(head, PlayerPicture::kKeptFromPool);
    return kWorkDropped;
}

std::uint32_t DecoderContext::ShowHead(WorkReport* report)
{
    PlayerPicture* head = queue_.Pop();
    if (!(head->flags & PlayerPicture::kQueued))
        services_.debugger.Write(kUnqueuedText);
    head->flags &= ~(PlayerPicture::kQueued | PlayerPicture::kExamined);
    QueueChanged();
    LogHandled(*head, true);
    // The shown picture is not returned here; its buffer is released when another one replaces it.
    PutOnScreen(head);
    Latch(true, *head, head->frameNumber, report);
    return kWorkShown;
}

// Times are logged relative to the clock base, which lets them fit 32 bits.
std::int32_t DecoderContext::SinceBase(std::int64_t time) const
{
    return static_cast<std::int32_t>(time - timing_.ClockBase());
}

void DecoderContext::LogDecoded(const PlayerPicture& picture)
{
    FrameLogRecord* record = log_.Record(picture.frameNumber);
    if (!record)
        return;
    // Uses the clock reading kept by the last display attempt, not a new one.
    record->queue = SinceBase(lastNow_);
    record->target = SinceBase(picture.displayTime);
    record->safe = SinceBase(nextStrategyCheck_);
    record->lastQueued = SinceBase(timing_.LastDisplayTime());
    record->queueSizeParsed = static_cast<std::int16_t>(queue_.Depth());
    record->skip = static_cast<std::int16_t>(picture.skippedCount);
    record->videoStamp = static_cast<std::int32_t>(picture.videoStamp);
    record->audioStamp = static_cast<std::int32_t>(picture.audioStamp);
    record->strategy = strategy_.LevelName(strategy_.Level());
    record->audioBlocks = services_.audio.QueuedBlocks();
    record->type = picture.codingType;
}

void DecoderContext::LogSkipped(std::int32_t frame, std::uint8_t type)
{
    FrameLogRecord* record = log_.Record(frame);
    if (!record)
        return;
    // A skipped frame has no picture, so the target, stamp and skip fields are left alone.
    record->queue = SinceBase(lastNow_);
    record->queueSizeParsed = static_cast<std::int16_t>(queue_.Depth());
    record->strategy = strategy_.LevelName(strategy_.Level());
    record->audioBlocks = services_.audio.QueuedBlocks();
    record->type = type;
}

void DecoderContext::LogHandled(const PlayerPicture& picture, bool shown)
{
    FrameLogRecord* record = log_.Record(picture.frameNumber);
    if (!record)
        return;
    // Exactly one of the two times is filled and the other set to 0. Both callers pop first, so
    // the depth below excludes this picture.
    record->discard = shown ? 0 : SinceBase(lastNow_);
    record->handle = shown ? SinceBase(lastNow_) : 0;
    record->queueSizeHandled = static_cast<std::int16_t>(queue_.Depth());
}

} // namespace video
