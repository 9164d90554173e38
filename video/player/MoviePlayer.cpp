/*
 * Plays a movie: each Work call decodes until a picture is shown or dropped, or until it must
 * wait, stop or end, and returns which. Decoded pictures get a display time and enter the
 * context's queue, whose display decision shows or drops them; skipped ones are only counted and
 * travel with the next decoded picture. SetPlaySpeed starts, stops and reverses play, while Step
 * and DecodeFirst decode outside the loop with skipping turned off. The player's options_ is
 * separate from the word shared by context and source, so some changes must reach both.
 */
#include "video/player/MoviePlayer.h"

#include "video/player/PlayerOptions.h"
#include "video/player/WorkStatus.h"

#include <algorithm>

namespace video {

namespace {

constexpr std::int32_t kNoFrame = 2'147'483'647;

bool ShowsAPicture(std::uint32_t status)
{
    return status == kWorkShown || status == kStatusPictureHandled || status == kStatusEndOfStream;
}

} // namespace

// The context keeps references to the services and to this player's speed_, so the services must
// outlive the player.
MoviePlayer::MoviePlayer(const PlayerServices& services)
    : services_(services)
    , context_(services, speed_)
    , options_(PlayerOptions::kAtCreation)
{
    context_.SetOptions(options_);
    context_.Strategy().LoadLevel(0);
}

MoviePlayer::~MoviePlayer()
{
    StrategyManager& strategy = context_.Strategy();
    if (!(options_ & PlayerOptions::kFast))
        strategy.SaveLevel(services_.source.PictureWidth());
    strategy.Save();
}

// Other statuses, such as try-later, change no counter. The per-level count goes up even while the
// clock is not running.
void MoviePlayer::Count(std::uint32_t status)
{
    if (status != kStatusPictureHandled && status != kStatusPictureDropped && status != kWorkDropped)
        return;
    DecoderContext::Counters& counters = context_.Count();
    if (context_.Clock().Running()) {
        if (status == kWorkDropped)
            ++counters.dropped;
        else
            ++counters.decoded;
    }
    ++counters.perLevel[context_.Strategy().Level()];
}

std::uint32_t MoviePlayer::DecodeStep(int speed, WorkReport& report)
{
    if (speed < 1)
        return services_.source.StepBack(&report);
    const std::uint32_t status = services_.source.DecodePicture(&report);
    if (status == kStatusEndOfStream || status == kStatusPackStart)
        context_.Clock().AudioEnded();
    return status;
}

void MoviePlayer::QueueDecoded(int speedDivisor)
{
    PlayerPicture* picture = services_.source.LastDecoded();
    if (!picture)
        return;
    // The skipped pictures travel with the next decoded one, the oldest in bit 31.
    picture->skippedCount = pendingCount_;
    // Each skip shifted the words left, so the oldest is at bit count - 1: after three skips a
    // shift of 29 moves it from bit 2 to bit 31. The tests avoid a shift by 32 for no skips and by
    // a negative amount for more than 32.
    const int shift = 32 - pendingCount_;
    picture->skippedTypesLow = pendingCount_ == 0 ? 0 : shift > 0 ? pendingTypesLow_ << shift : pendingTypesLow_;
    picture->skippedTypesHigh = pendingCount_ == 0 ? 0 : shift > 0 ? pendingTypesHigh_ << shift : pendingTypesHigh_;
    pendingCount_ = 0;
    pendingTypesLow_ = pendingTypesHigh_ = 0;
    lastReported_ = picture->frameNumber;

    DisplayTiming& timing = context_.Timing();
    // The rate must be set first, as both directions may count by it. At speed 100 without audio
    // delay, an accepted stamp of 90180 and a clock base of 5000 give 90180 / 90 + 5000 = 6002 ms.
    timing.SetFrameRate(services_.source.FrameRate());
    picture->displayTime = speed_.Backward()
        ? timing.BackwardTime(picture->frameNumber, speedDivisor)
        : timing.ForwardTime(picture->frameNumber, picture->videoStamp, speedDivisor);
    context_.LogDecoded(*picture);
    context_.Enqueue(picture);
}

// Splits the two-bit type over two words, with the newest skip in bit 0: type 3 sets that bit in
// both, type 2 only in the high word.
void MoviePlayer::SkipDecoded(std::uint8_t type)
{
    ++pendingCount_;
    pendingTypesLow_ = (pendingTypesLow_ << 1) | (type & 1u);
    pendingTypesHigh_ = (pendingTypesHigh_ << 1) | ((type >> 1) & 1u);
}

// Gives out one skip per call, numbered on from the last decoded picture. If types 3 and 2 were
// skipped after frame 10, the low word is binary 10 and the high word 11: the first call reports
// frame 11 as type 3, the next frame 12 as type 2, each mapped to its virtual number.
bool MoviePlayer::ReportPendingSkip(WorkReport& report)
{
    if (pendingCount_ == 0)
        return false;
    const int bit = pendingCount_ - 1; // the oldest skipped picture
    --pendingCount_;
    report.frameNumber = services_.source.VirtualFrame(++lastReported_);
    report.type = static_cast<std::uint8_t>(
        bit < 32 ? (((pendingTypesHigh_ >> bit) & 1u) << 1) | ((pendingTypesLow_ >> bit) & 1u) : 0);
    return true;
}

std::uint32_t MoviePlayer::Finish(Ending ending, WorkReport& report)
{
    const std::uint32_t status = ending == Ending::Shown ? kWorkShown : kWorkDropped;
    AudioPort& audio = services_.audio;
    // At the end of a movie with audio the last picture is reported only once the audio has
    // played out, so that the host does not close the movie while it still sounds.
    if (services_.source.EndOfStream() && context_.Queue().Empty() && audio.IsActive() && audio.QueuedBlocks() > 0) {
        // The real number is put aside and the caller sees one less: with frame 120, 119 goes out
        // with try-later, and Work delivers 120 and the kept status once no audio blocks are
        // queued.
        deferred_ = { true, report.frameNumber, report.type, status };
        report.frameNumber -= 1;
        return kStatusTryLater;
    }
    return status;
}

std::uint32_t MoviePlayer::WaitForTheHead()
{
    const PlayerPicture* head = context_.Queue().Head();
    const bool timed = head && head->displayTime != DisplayTiming::kNoTime;
    const std::int64_t now = timed ? context_.Clock().Now() : -1;
    if (now < 0) {
        // Nothing tells when there will be work: the decoder waits for the sound queued ahead to
        // play out, the head is shown as soon as the clock has moved on, or the clock cannot be
        // read this time.
        services_.clock.Sleep(kShortestWait);
        return kStatusTryLater;
    }
    // The display decision shows the head once it is due in less than kDueWithin: waking a
    // millisecond earlier would only find it not due yet.
    const std::int64_t wait = head->displayTime - (DecoderContext::kDueWithin - 1) - now;
    if (wait > 0)
        services_.clock.Sleep(static_cast<std::uint32_t>(std::min(wait, kLongestWait)));
    return kStatusTryLater;
}

// Try-later alone does not prove a lack of buffers: a queued picture may still free one once it is
// shown, so the queue must be empty too.
bool MoviePlayer::StarvedOfBuffers(std::uint32_t decoderStatus) const
{
    return decoderStatus == kStatusTryLater && context_.Queue().Empty() && !services_.pool.HasFree();
}

std::uint32_t MoviePlayer::Work(WorkReport* info)
{
    WorkReport local;
    WorkReport& report = info ? *info : local;
    if (repositioned_) {
        repositioned_ = false;
        report.frameNumber = 0;
    }
    if (deferred_.pending) {
        if (services_.audio.QueuedBlocks() > 0) {
            services_.clock.Sleep(kPlayOutWait);
            return kStatusTryLater;
        }
        deferred_.pending = false;
        report.frameNumber = deferred_.frame;
        report.type = deferred_.type;
        return deferred_.status;
    }

    // Decoding and the display decision may write to the report without a result for the host, so
    // the caller's values are kept and put back before the exits that wait or stop inside the
    // loop.
    const std::int32_t savedFrame = report.frameNumber;
    const std::uint8_t savedType = report.type;
    // Read before the ramp: pictures queued in this call are timed with the speed in force on
    // entry, while the decoding direction follows the ramped speed.
    const int divisor = speed_.Divisor();
    if (speed_.Ramping())
        speed_.Ramp();
    const int speed = speed_.Current();

    if (speed_.Stopped()) {
        context_.Clock().StopRunning();
        services_.audio.Disable();
        const PlayerPicture* shown = context_.OnScreen();
        report.frameNumber = shown ? services_.source.VirtualFrame(shown->frameNumber) : -1;
        report.type = shown ? shown->codingType : 0;
        return kWorkStopped;
    }

    DisplayTiming& timing = context_.Timing();
    if (!(options_ & PlayerOptions::kAdaptive)) {
        if (context_.EarliestNextDisplay() == DisplayTiming::kNoTime)
            context_.SetEarliestNextDisplay(context_.Clock().Start());
    } else if (timing.ClockBase() == DisplayTiming::kNoTime) {
        if (!(options_ & PlayerOptions::kFast))
            services_.view.Redraw();
        const std::int64_t base = context_.Clock().Start();
        timing.SetClockBase(base);
        context_.SetEarliestNextDisplay(base);
        // The base is one frame before the next one, and frame-rate timing adds another: at 25
        // pictures a second and speed 100, the next picture is due 2 x 40 = 80 ms after the clock
        // base, plus any audio delay.
        timing.SetFrameBase(services_.source.NextFrameNumber() - 1);
        context_.Clock().StartRunning();
        // Counted on the player's clock, like every later strategy check.
        context_.SetNextStrategyCheck(base + DecoderContext::kStrategyCheckPeriod);
    }

    // Each pass decodes one step and then asks for a display decision, so that queued pictures can
    // be shown while decoding goes on. A picture that was merely queued or skipped leads to
    // another pass.
    for (;;) {
        const std::uint32_t status = DecodeStep(speed, report);
        if (speed < 1 && status == kWorkCannotStepBack)
            return status;
        Count(status);
        if (status == kWorkShown && speed >= 1) {
            // Taking the latch clears it; left set, it would make the display decision report this
            // picture again.
            context_.TakeShownLatch();
            report.frameNumber = services_.source.VirtualFrame(report.frameNumber);
            return Finish(Ending::Shown, report);
        }
        if (status == kWorkDropped) {
            context_.TakeDropLatch();
            report.frameNumber = services_.source.VirtualFrame(report.frameNumber);
            return Finish(Ending::Dropped, report);
        }
        if (status == kStatusPictureHandled)
            QueueDecoded(divisor);
        else if (status == kStatusPictureDropped) {
            SkipDecoded(report.type);
            context_.LogSkipped(report.frameNumber, report.type);
        }

        const std::uint32_t display = context_.AttemptToDisplay(&report);
        if (display == kWorkShown) {
            context_.TakeShownLatch();
            report.frameNumber = services_.source.VirtualFrame(report.frameNumber);
            return Finish(Ending::Shown, report);
        }
        if (display == kWorkDropped) {
            // Count saw only the decoder's status, so a drop by the display decision is added
            // here.
            ++context_.Count().dropped;
            context_.TakeDropLatch();
            report.frameNumber = services_.source.VirtualFrame(report.frameNumber);
            return Finish(Ending::Dropped, report);
        }

        if (status == kWorkStopped || status == kStatusTryLater) {
            report.frameNumber = savedFrame;
            report.type = savedType;
            if (StarvedOfBuffers(status))
                return kWorkNoPictureBuffer;
            return status == kStatusTryLater ? WaitForTheHead() : status;
        }
        if (status == kStatusPackStart || status == kStatusEndOfStream) {
            if (!context_.Queue().Empty()) {
                // The rest of the queue is not due yet and decoding has nothing more to do.
                report.frameNumber = savedFrame;
                report.type = savedType;
                return WaitForTheHead();
            }
            // Leftover skips go out one per call, and the end is returned only when none remain.
            if (ReportPendingSkip(report))
                return kWorkDropped;
            // The frame number is still the caller's, which is already a virtual one.
            return (options_ & PlayerOptions::kFast) ? status : kStatusEndOfStream;
        }
    }
}

// Only the source gets the changed options; the context keeps the real ones, from which
// RestoreLevel sets the source and level back. The timing is not restored, so the next play starts
// its clock anew.
void MoviePlayer::DecodeEverything()
{
    StrategyManager& strategy = context_.Strategy();
    strategy.SetLevel(0);
    strategy.SetBestLevel(0);
    services_.source.SetOptions(
        (context_.Options() | PlayerOptions::kSilent) & ~(PlayerOptions::kFixedSkipB | PlayerOptions::kFixedSkipP));
    context_.ResetTiming();
}

std::uint32_t MoviePlayer::Pause(int* oldSpeed)
{
    if (oldSpeed)
        *oldSpeed = speed_.Current();
    speed_.Stop();
    // Without this, the time spent paused would make the pictures after it look late.
    context_.ResetTiming();
    context_.FlushQueue();
    context_.ClearLatches();
    services_.audio.Disable();
    context_.Clock().StopRunning();
    return 0;
}

// The two levels matter only to adaptive play. With none of the three options the level stays at
// the 0 that DecodeEverything set.
void MoviePlayer::RestoreLevel(int adaptiveLevel, int adaptiveBest)
{
    const std::uint32_t options = context_.Options();
    StrategyManager& strategy = context_.Strategy();
    services_.source.SetOptions(options);
    if (options & PlayerOptions::kFixedSkipP) {
        strategy.SetLevel(StrategyManager::kSkipPLevel);
    } else if (options & PlayerOptions::kFixedSkipB) {
        strategy.SetLevel(StrategyManager::kSkipBLevel);
    } else if (options & PlayerOptions::kAdaptive) {
        strategy.SetLevel(adaptiveLevel);
        strategy.SetBestLevel(adaptiveBest);
    }
}

std::uint32_t MoviePlayer::Step(WorkReport* info)
{
    StrategyManager& strategy = context_.Strategy();
    // Read before DecodeEverything sets both to 0; RestoreLevel then runs ahead of either return.
    const int level = strategy.Level();
    const int best = strategy.BestLevel();
    DecodeEverything();
    context_.ClearLatches();
    WorkReport local;
    WorkReport& report = info ? *info : local;
    const std::uint32_t status = services_.source.DecodePicture(&report);

    RestoreLevel(level, best);
    if (StarvedOfBuffers(status))
        return kWorkNoPictureBuffer;

    if (StatusCode(status) == StatusCode(kStatusEndOfStream)) {
        services_.source.ClearEndOfStream();
        context_.Clock().StopRunning();
        services_.audio.Disable();
        speed_.Stop();
    }
    if (ShowsAPicture(status)) {
        // Without a newly decoded picture the old one stays on screen and is the one reported.
        if (PlayerPicture* decoded = services_.source.LastDecoded())
            context_.PutOnScreen(decoded);
        const PlayerPicture* shown = context_.OnScreen();
        report.frameNumber = shown ? services_.source.VirtualFrame(shown->frameNumber) : kNoFrame;
        report.type = shown ? shown->codingType : 0;
    }
    return status;
}

std::uint32_t MoviePlayer::DecodeFirst()
{
    DecodeEverything();
    std::uint32_t status = services_.source.DecodePicture(nullptr);
    // The second decode happens only when the first status is not negative as a signed number,
    // that is, has its top bit clear.
    if (static_cast<std::int32_t>(status) >= 0)
        status = services_.source.DecodePicture(nullptr);
    if (ShowsAPicture(status))
        context_.PutOnScreen(services_.source.LastDecoded());
    const int saved = context_.Strategy().SavedLevel(services_.source.PictureWidth());
    RestoreLevel(saved, saved);
    return status;
}

std::uint32_t MoviePlayer::Restart()
{
    // The context forgets its picture pointers before the pool takes the buffers back, so that
    // none still points at a released picture.
    context_.Restart();
    services_.pool.ReleaseAll();
    // The new position has no exact-seek restriction of its own yet.
    SetDecoderOptions(context_.Options() & ~PlayerOptions::kNoExactSeek);
    services_.source.ResetParsing();
    return DecodeFirst();
}

void MoviePlayer::FillStatistics(StreamStats& stats) const
{
    stats.runningTime = static_cast<std::int32_t>(context_.Clock().RunningTime());
    stats.decoded = context_.Count().decoded;
    stats.dropped = context_.Count().dropped;
    stats.audioDelay = context_.Timing().AudioDelay();
}

void MoviePlayer::SetDecoderOptions(std::uint32_t options)
{
    context_.SetOptions(options);
    services_.source.SetOptions(options);
}

void MoviePlayer::SetOptions(std::uint32_t mask, std::uint32_t values, AudioSink* sink)
{
    const std::uint32_t old = options_;
    const std::uint32_t word = PlayerOptions::Merge(old, mask, values);
    options_ = PlayerOptions::ForPlayer(word);
    SetDecoderOptions(word);

    StrategyManager& strategy = context_.Strategy();
    strategy.UseFastTable(false);
    strategy.StopSaving((word & PlayerOptions::kFast) != 0);
    const bool adaptive = (word & PlayerOptions::kAdaptive) != 0;
    // Switching adaptive play on starts at kSkipBLevel, and switching it off resets the timing.
    // The fixed options are applied afterwards and so override that level.
    if (adaptive && !(old & PlayerOptions::kAdaptive))
        strategy.SetLevel(StrategyManager::kSkipBLevel);
    else if (!adaptive && (old & PlayerOptions::kAdaptive))
        context_.ResetTiming();
    if (word & PlayerOptions::kFixedSkipB) {
        strategy.SetLevel(StrategyManager::kSkipBLevel);
    } else if (word & PlayerOptions::kFixedSkipP) {
        strategy.SetLevel(StrategyManager::kSkipPLevel);
    } else if (!adaptive) {
        strategy.SetLevel(0);
        strategy.SetBestLevel(0);
    }

    AudioPort& audio = services_.audio;
    const bool highQuality = (word & PlayerOptions::kAudioQuality) != 0;
    if (mask & PlayerOptions::kAudioOff) {
        // At speed 0 this leaves the audio disabled even when it is being switched on;
        // SetPlaySpeed enables it when play starts.
        if (speed_.Current() == 0 || (values & PlayerOptions::kAudioOff))
            audio.Disable();
        else
            audio.Enable(highQuality, sink);
    }
    if ((mask & PlayerOptions::kAudioQuality) && !(options_ & PlayerOptions::kAudioOff)) {
        audio.Disable();
        audio.Enable(highQuality, sink);
    }
}

void MoviePlayer::StopForward()
{
    context_.FlushQueue();
    context_.ClearLatches();
    services_.audio.Flush();
    services_.audio.Disable();
    context_.Clock().StopRunning();
    speed_.Jump(0);
}

void MoviePlayer::StopAfterPlay(int oldSpeed)
{
    context_.Strategy().SaveLevel(services_.source.PictureWidth());
    // Pending skips and a deferred report belong to the play that ends; left in place, a later
    // Work would deliver them.
    pendingCount_ = 0;
    pendingTypesLow_ = pendingTypesHigh_ = 0;
    context_.FlushQueue();
    context_.ClearLatches();
    services_.audio.Flush();
    deferred_ = {};
    if (oldSpeed < 0) {
        // Backward play leaves the decoder behind the picture on screen: position it forward at
        // that picture again.
        if (const PlayerPicture* shown = context_.OnScreen()) {
            (void)services_.source.Seek(shown->frameNumber);
            (void)Step(nullptr);
        }
    }
    services_.pool.SweepLost();
    speed_.Stop();
}

void MoviePlayer::SetPlaySpeed(int speed, int step)
{
    // Kept because StopForward and StopAfterPlay change the current speed, while the tests below
    // need the one before this call.
    const int old = speed_.Current();
    StrategyManager& strategy = context_.Strategy();
    services_.source.ClearEndOfStream();
    strategy.ResetFilters();
    strategy.SetHold(false);

    if (speed >= 0 && old < 0) {
        // Adaptive play comes back before StopAfterPlay runs, so that the Step in there restores
        // the adaptive level.
        if (adaptiveBeforeBackward_) {
            options_ |= PlayerOptions::kAdaptive;
            SetDecoderOptions(context_.Options() | PlayerOptions::kAdaptive);
        }
    } else if (speed < 0 && old >= 0) {
        if (old > 0)
            StopForward();
        // Backward play is never adaptive.
        adaptiveBeforeBackward_ = (options_ & PlayerOptions::kAdaptive) != 0;
        options_ &= ~PlayerOptions::kAdaptive;
        SetDecoderOptions(context_.Options() & ~PlayerOptions::kAdaptive);
    }
    strategy.UseFastTable((options_ & PlayerOptions::kFast) && speed > 100);

    if (speed != 0) {
        context_.ClearFastAverages();
        strategy.ResetFilters();
        strategy.SetHold(false);
        if (!(options_ & PlayerOptions::kAudioOff)) {
            services_.audio.Enable((options_ & PlayerOptions::kAudioQuality) != 0, nullptr);
            services_.audio.SetStrategy(&strategy);
        }
        context_.Clock().StartRunning();
        context_.Count() = {};
    } else {
        if (speed_.Current() != 0)
            StopAfterPlay(old);
        context_.Clock().StopRunning();
        services_.audio.Disable();
    }

    speed_.SetTarget(speed);
    // A ramp takes its first step here, and Work takes another on each call while it lasts.
    if (options_ & PlayerOptions::kImmediateSpeed) {
        speed_.Jump(speed);
    } else {
        speed_.SetStep(step);
        speed_.Ramp();
    }

    const int current = speed_.Current();
    // Only a change between two nonzero speeds picks a new level; a start from 0 keeps the present
    // one.
    if ((options_ & PlayerOptions::kAdaptive) && current != 0 && old != 0 && current != old)
        strategy.PickLevelForSpeed(current, old);
    // Tests the speed reached, not the target: a ramp from 100 to 200 that has got to 120 already
    // turns off the audio enabled above.
    if ((current < 0 && old >= 0) || (current > 100 && old >= 0 && old <= 100))
        services_.audio.Disable();
}

} // namespace video
