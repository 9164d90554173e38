#pragma once

#include "video/tools/DecodeLoop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace video::test {

// The luminance plane (width x height samples, rows not padded) of every picture of a bare video
// movie, decoded whole in display order: what a seek to a picture must find on screen.
inline std::vector<std::vector<std::uint8_t>> LumaPlanes(const std::string& path)
{
    std::vector<std::uint8_t> stream;
    EXPECT_TRUE(ReadWholeFile(path, stream));
    std::vector<std::vector<std::uint8_t>> planes;
    EXPECT_EQ(DecodeStream(stream, true,
                  [&](const DecodedPicture& picture, int width, int height) {
                      std::vector<std::uint8_t>& plane = planes.emplace_back();
                      for (int y = 0; y < height; ++y) {
                          const std::uint8_t* row
                              = picture.Data() + DecodedPicture::kDataAt + y * DecodedPicture::kStride;
                          plane.insert(plane.end(), row, row + width);
                      }
                  }),
        0u);
    return planes;
}

} // namespace video::test
