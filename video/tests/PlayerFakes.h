/*
 * Replaces the services around a player with fakes that tests steer through public fields and
 * scripts, and that record calls in counters and lists. ScriptedSource supplies the pictures and
 * decoder statuses, while the pool, view and audio fakes mostly note what was asked of them.
 * PlayerRig ties them together, with one ManualClock shared by the audio and the player services
 * so that both see the same time.
 */
#pragma once

#include "platform/clock/Clock.h"
#include "video/player/PlayerServices.h"
#include "video/player/WorkStatus.h"
#include "video/tests/PlayerTestSupport.h"

#include <deque>
#include <memory>
#include <vector>

namespace video::test {

// A decoder that plays a script: each call answers the next step's status; a decoded step makes
// its picture the last decoded one. After the script the stream has ended.
class ScriptedSource final : public PictureSource {
public:
    struct Step {
        std::uint32_t status;
        // The index, not the status, decides whether the last decoded picture changes; -1 leaves
        // it and the next frame number as they were.
        int picture = -1; // index of the picture it decodes (status kStatusPictureHandled)
        std::int32_t frame = 0; // reported number of a skipped picture
        std::uint8_t type = 0; // its type
    };

    // A picture owned by the source, numbered frame, with a stamp (0 for none).
    int AddPicture(std::int32_t frame, std::uint8_t type = 1, std::uint32_t stamp = 0)
    {
        auto picture = std::make_unique<PlayerPicture>();
        picture->frameNumber = frame;
        picture->codingType = type;
        picture->videoStamp = stamp;
        pictures_.push_back(std::move(picture));
        return static_cast<int>(pictures_.size()) - 1;
    }
    PlayerPicture& Picture(int index) { return *pictures_[static_cast<std::size_t>(index)]; }
    void Add(Step step) { script_.push_back(step); }
    // A decoded picture for each frame number in turn.
    void AddDecoded(std::int32_t frame, std::uint8_t type = 1, std::uint32_t stamp = 0)
    {
        Add({ kStatusPictureHandled, AddPicture(frame, type, stamp) });
    }
    int Calls() const { return calls_; }
    std::size_t Remaining() const { return script_.size(); }
    std::uint32_t LastOptions() const { return options_; }

    std::uint32_t DecodePicture(WorkReport* report) override
    {
        ++calls_;
        // An empty script sets the end flag on every call, so after ClearEndOfStream the next call
        // reports the end again. The last decoded picture stays available.
        if (script_.empty()) {
            ended_ = true;
            return kStatusEndOfStream;
        }
        const Step step = script_.front();
        script_.pop_front();
        if (step.picture >= 0) {
            last_ = &Picture(step.picture);
            // Decoding frame 7 makes NextFrameNumber answer 8, whatever was decoded before.
            next_ = last_->frameNumber + 1;
        }
        // The report is filled for dropped pictures alone, and callers may pass null.
        if (step.status == kStatusPictureDropped && report) {
            report->frameNumber = step.frame;
            report->type = step.type;
        }
        return step.status;
    }
    // Takes the next step of the same script, so a test lists forward and backward steps in the
    // order they will be called; both count in Calls.
    std::uint32_t StepBack(WorkReport* report) override { return DecodePicture(report); }
    PlayerPicture* LastDecoded() override { return last_; }
    bool EndOfStream() const override { return ended_; }
    void ClearEndOfStream() override { ended_ = false; }
    std::int32_t NextFrameNumber() const override { return next_; }
    int PictureWidth() const override { return width; }
    int FrameRate() const override { return rate; }
    void SetOptions(std::uint32_t options) override { options_ = options; }
    // Forgets the last picture but keeps the script, the next frame number and the end flag.
    void ResetParsing() override
    {
        ++parseResets;
        last_ = nullptr;
    }
    // Records the target and succeeds without moving the script, so a test must add the steps that
    // should follow the seek.
    std::uint32_t Seek(std::int32_t frame) override
    {
        seeks.push_back(frame);
        return 0;
    }

    int width = 352;
    int rate = 2500;
    int parseResets = 0;
    std::vector<std::int32_t> seeks;

private:
    std::vector<std::unique_ptr<PlayerPicture>> pictures_;
    std::deque<Step> script_;
    PlayerPicture* last_ = nullptr;
    std::int32_t next_ = 0;
    bool ended_ = false;
    int calls_ = 0;
    std::uint32_t options_ = 0;
};

class FakePool final : public PicturePoolPort {
public:
    bool HasFree() const override { return hasFree; }
    // Returned pictures are just listed; hasFree does not change, so a test sets it by hand to
    // imitate a full or empty pool.
    void Return(PlayerPicture* picture) override { returned.push_back(picture); }
    void ReleaseAll() override { ++releaseAlls; }
    void SweepLost() override { ++sweeps; }

    bool hasFree = true;
    std::vector<PlayerPicture*> returned;
    int sweeps = 0;
    int releaseAlls = 0;
};

class FakeView final : public ViewPort {
public:
    void Redraw() override { ++redraws; }
    int redraws = 0;
};

// Audio that is either absent or playing with a given number of queued blocks; its clock is the
// test's clock unless told to fail.
class FakeAudio final : public AudioPort {
public:
    explicit FakeAudio(platform::ManualClock& clock)
        : clock_(clock)
    {
    }
    // Active needs both an output and a prior Enable, whereas HasOutput looks at the output alone.
    bool IsActive() const override { return output && enabled; }
    // Without an output the answer is -1, whatever queued holds, which keeps "no audio" apart from
    // an empty queue (0).
    int QueuedBlocks() const override { return output ? queued : -1; }
    void Enable(bool highQuality, AudioSink*) override
    {
        enabled = true;
        this->highQuality = highQuality;
        ++enables;
    }
    void Disable() override
    {
        enabled = false;
        ++disables;
    }
    void Flush() override { ++flushes; }
    void SetStrategy(StrategyManager* manager) override { strategy = manager; }
    bool HasOutput() const override { return output; }
    std::int64_t Clock(std::uint32_t) override
    {
        // The timer value is widened to 64 bits before the offset is added, so the sum can pass
        // the 32-bit range. Until ResetClock runs the offset is 0 and this is the plain timer.
        return failing ? -1 : std::int64_t { clock_.Milliseconds() } + clockOffset;
    }
    std::int64_t ResetClock() override
    {
        // Makes Clock read exactly one week now: at timer 5'000 the offset becomes 604'795'000.
        // The offset is signed because the timer may already be past one week.
        clockOffset = 604'800'000 - std::int64_t { clock_.Milliseconds() };
        return 604'800'000;
    }
    std::int64_t PlayedPosition() override { return playedPosition; }

    bool output = false;
    bool enabled = false;
    bool highQuality = false;
    bool failing = false;
    int queued = 0;
    int enables = 0;
    int disables = 0;
    int flushes = 0;
    std::int64_t clockOffset = 0;
    std::int64_t playedPosition = 0;
    StrategyManager* strategy = nullptr;

private:
    platform::ManualClock& clock_;
};

// Every service a player needs, as fakes.
struct PlayerRig {
    platform::ManualClock clock { 5'000 };
    TempRegistry registry;
    RecordingDebugger debugger;
    ScriptedSource source;
    FakePool pool;
    FakeView view;
    FakeAudio audio { clock };
    PlayerServices services { clock, registry.Store(), debugger, source, pool, view, audio };
};

} // namespace video::test
