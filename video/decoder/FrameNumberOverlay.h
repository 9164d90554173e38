#pragma once

#include "video/decoder/DecodedPicture.h"

#include <cstdint>

namespace video {

// Stamps a picture's display number into its first eight luminance rows, right-aligned in six 8 x 8
// cells, at four places across the picture. A picture that is not completely decoded also gets a
// white bar over the first and the last row of each place, so a half-decoded picture shows.
// Pictures without a number (-1) are left alone.
class FrameNumberOverlay {
public:
    static constexpr int kPlaces[4] = { 0, 101, 202, 304 };
    static constexpr int kCells = 6;
    static constexpr int kLargest = 999'999;
    static constexpr std::uint8_t kInk = 235;
    static constexpr std::uint8_t kPaper = 16;

    static void Stamp(DecodedPicture& picture);
};

} // namespace video
