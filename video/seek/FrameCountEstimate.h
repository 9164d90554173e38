#pragma once

#include <cstdint>

namespace video {

// What the frame count of a movie can be learnt from, best first.
struct FrameCountSources {
    bool indexAnswers = false; // an index exists
    bool indexUnusable = false;
    bool indexComplete = false;
    std::int32_t indexPictures = 0;
    std::int32_t decoderCount = 0; // pictures counted by the decoder at the end of the stream; 0 unknown
    bool useLastEstimate = false; // exact seeking is off: keep the estimate made before
    std::int32_t lastEstimate = 0;
    // The decoder's position: pictures p at stream offset o, p < 1 when not reported yet.
    std::int32_t positionPictures = 0;
    std::uint32_t positionOffset = 0;
    std::uint64_t sourceSize = 0;
    bool systemLayer = false;
    std::uint32_t rateBound = 0; // system header, units of 50 bytes/s
    std::uint32_t bitRate = 0; // sequence header, units of 400 bit/s
    std::int32_t frameRate100 = 0; // pictures a second x 100
};

// The frame count: -1 from an unusable index, the complete index's picture count, the decoder's
// count, the last estimate, else an estimate from the decoder's position or from the bit rate.
// Rates and positions come from the stream, so any of them may be 0: such a source is passed
// over, and the answer is 0 when nothing is left to estimate from.
std::int32_t EstimateFrameCount(const FrameCountSources& sources);

} // namespace video
