#pragma once

#include "puzzle/game/BoardScene.h"

#include <vector>

namespace puzzle::rm {

class Frame;

// Moves a frame through scale and position keys by linear interpolation. Before the first key
// the first key holds; past the last, an open animation holds the last key and a closed one
// starts again from time 0.
class KeyframeAnimation {
public:
    void SetOptions(unsigned options) { options_ = options; }
    unsigned Options() const { return options_; }
    void AddScaleKey(const AnimationKey& key);
    void AddPositionKey(const AnimationKey& key);
    // The frame driven (not owned); null drives nothing.
    void SetFrame(Frame* frame) { frame_ = frame; }
    Frame* GetFrame() const { return frame_; }
    // Puts the frame at the keys' values for `time`.
    void SetTime(float time);

    // The interpolated value of `keys` (sorted by time) at `time`; nothing to do for no keys.
    static Vector3 ValueAt(const std::vector<AnimationKey>& keys, float time, bool closed);

private:
    unsigned options_ = 0;
    std::vector<AnimationKey> scaleKeys_;
    std::vector<AnimationKey> positionKeys_;
    Frame* frame_ = nullptr;
};

} // namespace puzzle::rm
