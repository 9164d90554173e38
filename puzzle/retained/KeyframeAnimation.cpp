/*
 * Two independent key lists, one for scale and one for position, are kept sorted as keys arrive
 * and sampled at a given time to set the driven frame. A list without keys leaves that part of the
 * frame alone.
 */
#include "puzzle/retained/KeyframeAnimation.h"

#include "puzzle/retained/Frame.h"

#include <algorithm>
#include <cmath>

namespace puzzle::rm {

namespace {

void Insert(std::vector<AnimationKey>& keys, const AnimationKey& key)
{
    // A key goes after those of equal time, so keys may be added in any order and equal ones keep
    // theirs.
    const auto at = std::upper_bound(
        keys.begin(), keys.end(), key.time, [](float t, const AnimationKey& k) { return t < k.time; });
    keys.insert(at, key);
}

} // namespace

void KeyframeAnimation::AddScaleKey(const AnimationKey& key)
{
    Insert(scaleKeys_, key);
}

void KeyframeAnimation::AddPositionKey(const AnimationKey& key)
{
    Insert(positionKeys_, key);
}

Vector3 KeyframeAnimation::ValueAt(const std::vector<AnimationKey>& keys, float time, bool closed)
{
    const float last = keys.back().time;
    // With a last key at 4, time 9 becomes 1, while exactly 4 is not wrapped and gives the last
    // key.
    if (closed && last > 0 && time > last)
        time = std::fmod(time, last);
    if (!(time > keys.front().time))
        return keys.front().value;
    if (time >= last)
        return keys.back().value;
    // The returns above leave a time strictly between first and last key, so next has a key before
    // it and is not the end.
    const auto next
        = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float t = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
    return { a.value.x + (b.value.x - a.value.x) * t, a.value.y + (b.value.y - a.value.y) * t,
        a.value.z + (b.value.z - a.value.z) * t };
}

void KeyframeAnimation::SetTime(float time)
{
    if (!frame_)
        return;
    const bool closed = (options_ & kAnimationClosed) != 0;
    if (!scaleKeys_.empty())
        frame_->SetScale(ValueAt(scaleKeys_, time, closed));
    if (!positionKeys_.empty())
        frame_->SetPosition(frame_->Parent(), ValueAt(positionKeys_, time, closed));
}

} // namespace puzzle::rm
