/*
 * Keeps one continuous millisecond reading across two sources. Now asks the audio output while
 * there is one and its data has not ended, and otherwise subtracts timerOffset_ from the system
 * time; Start sets that offset and AudioEnded moves it.
 */
#include "video/player/PlayerClock.h"

namespace video {

std::int64_t PlayerClock::Start()
{
    timerOffset_ = system_.Milliseconds() - kStartTime;
    if (audio_.HasOutput())
        return audio_.ResetClock();
    return kStartTime;
}

std::int64_t PlayerClock::Now()
{
    if (audio_.HasOutput() && !audioEnded_)
        return audio_.Clock(timerOffset_);
    return static_cast<std::uint32_t>(system_.Milliseconds() - timerOffset_);
}

void PlayerClock::AudioEnded()
{
    if (audioEnded_)
        return;
    audioEnded_ = true;
    if (!audio_.HasOutput())
        return;
    const auto position = static_cast<std::uint32_t>(audio_.PlayedPosition());
    // With the system at 5000 and 2000 played, the offset becomes 3000, so the timer's next
    // reading continues from 2000.
    timerOffset_ = system_.Milliseconds() - position;
}

void PlayerClock::StartRunning()
{
    running_ = true;
    runningTotal_ = 0;
    runningSince_ = system_.Milliseconds();
}

void PlayerClock::StopRunning()
{
    if (!running_)
        return;
    // The 32-bit difference stays right across a timer wrap: from 0xFFFFFFF0 to 0x10 counts 32 ms.
    runningTotal_ += static_cast<std::uint32_t>(system_.Milliseconds() - runningSince_);
    running_ = false;
}

std::int64_t PlayerClock::RunningTime() const
{
    if (!running_)
        return runningTotal_;
    return runningTotal_ + static_cast<std::uint32_t>(system_.Milliseconds() - runningSince_);
}

} // namespace video
