#pragma once

#include "video/player/DisplayQueue.h"
#include "video/player/DisplayTiming.h"
#include "video/player/FrameLog.h"
#include "video/player/PlaySpeed.h"
#include "video/player/PlayerClock.h"
#include "video/player/PlayerServices.h"
#include "video/strategy/StrategyManager.h"

#include <array>
#include <cstdint>
#include <utility>

namespace video {

// The display side of a session: the queue of decoded pictures, their timing against the A/V
// clock, the strategy manager, and the display decision that shows, holds or drops the oldest
// queued picture.
class DecoderContext {
public:
    static constexpr const char* kRequeueText = "QUILST32 VidQ: Attempt to requeue already queued frame!\n";
    static constexpr const char* kUnqueuedText = "QUILST32 VidQ: Dequeueing apparently unqueued frame!\n";
    // Bounds of the display decision, in milliseconds.
    static constexpr std::int64_t kDueWithin = 15;
    static constexpr std::int64_t kLateToDrop = 40;
    static constexpr std::int64_t kFarAhead = 3000;
    static constexpr std::int64_t kFastEarly = 20;
    static constexpr std::int64_t kStrategyCheckPeriod = 80;
    static constexpr std::int64_t kNoReading = 2'147'483'647;

    DecoderContext(const PlayerServices& services, const PlaySpeed& speed);
    ~DecoderContext();
    DecoderContext(const DecoderContext&) = delete;
    DecoderContext& operator=(const DecoderContext&) = delete;

    // The display decision, called between decoding steps. Answers kWorkShown or kWorkDropped
    // (latched until the work loop takes them, with report filled), kWorkStopped when the clock
    // cannot be read, or 0 when nothing is due.
    std::uint32_t AttemptToDisplay(WorkReport* report);

    // Queues a decoded picture, unless it is queued already.
    void Enqueue(PlayerPicture* picture);
    // Empties the queue into the pool; the queued pictures lose their pending skips.
    void FlushQueue();
    // Makes a decoded picture the one on screen; the previous one goes back to the pool unless it
    // is still needed.
    void PutOnScreen(PlayerPicture* picture);
    PlayerPicture* OnScreen() const { return onScreen_; }

    // Forgets the timing so that the next play starts afresh.
    void ResetTiming();
    // Forgets every picture and all timing, for another clip or a physical seek; the pool takes
    // its buffers back by itself.
    void Restart();
    void ClearLatches() { shownLatch_ = dropLatch_ = false; }
    bool TakeShownLatch() { return std::exchange(shownLatch_, false); }
    bool TakeDropLatch() { return std::exchange(dropLatch_, false); }

    std::uint32_t Options() const { return options_; }
    void SetOptions(std::uint32_t options) { options_ = options; }
    std::int64_t EarliestNextDisplay() const { return earliestNext_; }
    void SetEarliestNextDisplay(std::int64_t time) { earliestNext_ = time; }
    void SetNextStrategyCheck(std::int64_t time) { nextStrategyCheck_ = time; }
    void ClearFastAverages() { depthAverage_ = latenessAverage_ = 0.0; }

    DisplayQueue& Queue() { return queue_; }
    const DisplayQueue& Queue() const { return queue_; }
    DisplayTiming& Timing() { return timing_; }
    const DisplayTiming& Timing() const { return timing_; }
    PlayerClock& Clock() { return clock_; }
    const PlayerClock& Clock() const { return clock_; }
    StrategyManager& Strategy() { return strategy_; }

    // Frame log entries of the work loop: a decoded picture as it is queued, a skipped one.
    void LogDecoded(const PlayerPicture& picture);
    void LogSkipped(std::int32_t frame, std::uint8_t type);
    const FrameLog& Log() const { return log_; }

    // Counters while the clock runs, and per strategy level.
    struct Counters {
        std::int32_t decoded = 0;
        std::int32_t dropped = 0;
        std::array<std::int32_t, kStrategyLevelCount> perLevel {};
    };
    Counters& Count() { return counters_; }
    const Counters& Count() const { return counters_; }

private:
    std::uint32_t ReportSkipped(PlayerPicture& head, WorkReport* report);
    std::uint32_t DropHead(WorkReport* report);
    std::uint32_t ShowHead(WorkReport* report);
    // The fast pacing: by the earliest next display time rather than each picture's own.
    std::uint32_t PaceFast(PlayerPicture& head, std::int64_t now, WorkReport* report);
    // The adaptive strategy's look at the playback, before a picture with a display time; true
    // when the head is to be shown at once.
    bool CheckStrategy(std::int64_t now);
    void QueueChanged();
    void Latch(bool shown, const PlayerPicture& picture, std::int32_t frame, WorkReport* report);
    bool Fast() const;
    // Milliseconds after the clock base, as the log keeps them.
    std::int32_t SinceBase(std::int64_t time) const;
    void LogHandled(const PlayerPicture& picture, bool shown);
    void ReturnUnlessKept(PlayerPicture* picture, std::uint32_t keepFlags);

    const PlayerServices& services_;
    const PlaySpeed& speed_;
    DisplayQueue queue_;
    DisplayTiming timing_;
    PlayerClock clock_;
    StrategyManager strategy_;
    PlayerPicture* onScreen_ = nullptr;
    std::uint32_t options_ = 0;

    std::int64_t earliestNext_ = DisplayTiming::kNoTime;
    std::int64_t lastReading_ = kNoReading;
    std::int64_t lastNow_ = 0; // the last clock reading of any display decision
    std::int64_t nextStrategyCheck_ = 0;
    double depthAverage_ = 0.0;
    double latenessAverage_ = 0.0;

    bool shownLatch_ = false;
    bool dropLatch_ = false;
    std::int32_t latchedFrame_ = -1;
    std::uint8_t latchedType_ = 0;

    Counters counters_;
    FrameLog log_;
};

} // namespace video
