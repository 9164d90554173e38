#pragma once

namespace video {

// What the audio output needs of the playback strategy manager: the audio queue level after
// every finished buffer. Called from the audio device's thread, so implementations take their
// input atomically.
class StrategyFilter {
public:
    virtual ~StrategyFilter() = default;
    virtual void Filter(int queueLevel) = 0;
};

} // namespace video
