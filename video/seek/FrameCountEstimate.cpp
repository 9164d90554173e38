#include "video/seek/FrameCountEstimate.h"

#include <algorithm>
#include <limits>

namespace video {
namespace {

std::int32_t Clamped(double count)
{
    if (!(count > 0.0))
        return 0;
    return static_cast<std::int32_t>(std::min(count, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

} // namespace

std::int32_t EstimateFrameCount(const FrameCountSources& s)
{
    if (s.indexAnswers && s.indexUnusable)
        return -1;
    if (s.indexAnswers && s.indexComplete)
        return s.indexPictures;
    if (s.decoderCount > 0)
        return s.decoderCount;
    if (s.useLastEstimate)
        return s.lastEstimate;
    const double size = static_cast<double>(s.sourceSize);
    if (s.positionPictures >= 1 && s.positionOffset > 0) {
        // Bytes a picture so far, from the pictures decoded and where the decoder stands.
        const double perPicture = static_cast<double>(s.positionOffset) / (s.positionPictures + 1.0);
        return Clamped(size / perPicture);
    }
    // The rate bound counts 50 bytes a second and the bit rate 400 bits a second.
    const double bytesPerSecond
        = s.systemLayer ? static_cast<double>(s.rateBound) * 50.0 : static_cast<double>(s.bitRate) * 400.0 / 8.0;
    if (bytesPerSecond <= 0.0 || s.frameRate100 <= 0)
        return 0;
    const double seconds = size / bytesPerSecond;
    return Clamped(seconds * s.frameRate100 * 0.01);
}

} // namespace video
