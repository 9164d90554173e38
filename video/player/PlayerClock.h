#pragma once

#include "platform/clock/Clock.h"
#include "video/player/PlayerPorts.h"

#include <cstdint>

namespace video {

// The player's A/V clock in milliseconds: the audio output's clock while audio plays, the system
// timer otherwise, both starting at one week so that readings never come near 0. Also keeps the
// running time that the statistics report.
class PlayerClock {
public:
    static constexpr std::uint32_t kStartTime = 604'800'000;

    PlayerClock(platform::Clock& system, AudioPort& audio)
        : system_(system)
        , audio_(audio)
    {
    }

    // Starts the timer at one week; answers the audio clock's start when there is audio output.
    std::int64_t Start();
    // The current reading; -1 when the audio output cannot tell.
    std::int64_t Now();
    // Once per stream, at the end of its data: the timer takes over from the audio's last played
    // position without a jump.
    void AudioEnded();
    bool HasAudioEnded() const { return audioEnded_; }

    // Running time: counted from the start of play, frozen on pause, stop and the end of the
    // stream; the next start counts afresh.
    void StartRunning();
    void StopRunning();
    bool Running() const { return running_; }
    std::int64_t RunningTime() const;

private:
    platform::Clock& system_;
    AudioPort& audio_;
    // The timer reads system time − offset, in 32-bit unsigned arithmetic so that the system
    // timer's wrap does not show.
    std::uint32_t timerOffset_ = 0;
    bool audioEnded_ = false;
    bool running_ = false;
    std::uint32_t runningSince_ = 0;
    std::int64_t runningTotal_ = 0;
};

} // namespace video
