#pragma once

#include "video/player/DecoderContext.h"
#include "video/player/PlaySpeed.h"
#include "video/player/PlayerServices.h"
#include "video/player/StreamStats.h"

#include <cstdint>

namespace video {

// One session's player: the option word, the play speed, the pictures skipped but not yet
// reported, and the work loop that decodes, queues and shows pictures on time.
class MoviePlayer {
public:
    explicit MoviePlayer(const PlayerServices& services);
    // Saves the strategy level for the picture width and writes the saved levels, unless in fast
    // mode.
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // One step of playback: decodes ahead until a picture is shown or dropped, the decoder has
    // nothing to do, or play is stopped. Answers the work status and fills report.
    std::uint32_t Work(WorkReport* report);
    // Stops playback, empties the queue; answers 0 with the speed before the pause.
    std::uint32_t Pause(int* oldSpeed);
    // Decodes the next picture and makes it the one on screen; answers the decoder's status.
    std::uint32_t Step(WorkReport* report);
    // The first pictures after an open or a reposition; answers the decoder's status.
    std::uint32_t DecodeFirst();
    // Entering another clip or after a physical seek: forgets every picture and the timing, then
    // decodes the first pictures again; answers the decoder's status.
    std::uint32_t Restart();

    // The option word as the host sets it: the masked bits take values.
    void SetOptions(std::uint32_t mask, std::uint32_t values, AudioSink* sink);
    std::uint32_t Options() const { return options_; }
    // speed in percent (negative plays backward, 0 stops); step: the ramp step per work call.
    void SetPlaySpeed(int speed, int step);

    // The player's share of the statistics record: running time, counters and audio delay.
    void FillStatistics(StreamStats& stats) const;

    // The next Work call reports frame 0 first (after an open at an offset or a reposition).
    void MarkRepositioned() { repositioned_ = true; }

    DecoderContext& Context() { return context_; }
    const DecoderContext& Context() const { return context_; }
    const PlaySpeed& Speed() const { return speed_; }

private:
    enum class Ending { Shown, Dropped };
    // The longest sleep of one work call, so that the host still polls its input often.
    static constexpr std::int64_t kLongestWait = 50;
    // The sleep of one work call when no picture's time says how long to wait.
    static constexpr std::uint32_t kShortestWait = 1;
    // While the last sound plays out: the sleep of one work call.
    static constexpr std::uint32_t kPlayOutWait = 10;

    std::uint32_t DecodeStep(int speed, WorkReport& report);
    void QueueDecoded(int speedDivisor);
    void SkipDecoded(std::uint8_t type);
    // Reports the oldest skipped picture not yet reported; false when there is none.
    bool ReportPendingSkip(WorkReport& report);
    std::uint32_t Finish(Ending ending, WorkReport& report);
    // Answers "call again" after sleeping until the display decision will show the head of the
    // display queue (at most kLongestWait): nothing can be done before, and a host calling again
    // at once would only spin. With the queue empty, a head without a display time or a clock that
    // cannot be read it sleeps kShortestWait; nothing is slept with the head due.
    std::uint32_t WaitForTheHead();
    // The decoder waits for a picture buffer (it answered "call again") while the pool has none
    // free and the display queue holds none to give back: no buffer can ever come, and waiting
    // would never end. Such a stream ends with kWorkNoPictureBuffer.
    bool StarvedOfBuffers(std::uint32_t decoderStatus) const;
    void Count(std::uint32_t status);
    // After a call that decoded every picture: the level the option word fixes, else in adaptive
    // mode the given one.
    void RestoreLevel(int adaptiveLevel, int adaptiveBest);
    void SetDecoderOptions(std::uint32_t options);
    // The decoder's option copy for one call that must decode every picture, shown nowhere.
    void DecodeEverything();
    // Ends forward play before playing backward.
    void StopForward();
    // Ends play at speed 0; oldSpeed is the speed before.
    void StopAfterPlay(int oldSpeed);

    const PlayerServices& services_;
    PlaySpeed speed_;
    DecoderContext context_;
    std::uint32_t options_ = 0;
    std::int32_t lastReported_ = 0;
    std::uint16_t pendingCount_ = 0;
    std::uint32_t pendingTypesLow_ = 0; // newest in bit 0
    std::uint32_t pendingTypesHigh_ = 0;
    bool repositioned_ = false;
    bool adaptiveBeforeBackward_ = false;

    struct Deferred {
        bool pending = false;
        std::int32_t frame = 0;
        std::uint8_t type = 0;
        std::uint32_t status = 0;
    } deferred_;
};

} // namespace video
