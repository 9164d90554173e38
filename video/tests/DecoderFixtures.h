#pragma once

#include "video/decoder/DecodedPicture.h"
#include "video/tools/DecodeLoop.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace video::test {

// A stream of tests/fixtures/decoder/, read whole; a failed read fails the test.
inline std::vector<std::uint8_t> DecoderFixture(const std::string& name)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile("tests/fixtures/decoder/" + name, bytes)) << name;
    return bytes;
}

// The picture's Y, Cb and Cr planes, each packed row after row.
inline std::vector<std::uint8_t> PicturePlanes(const DecodedPicture& picture, int width, int height)
{
    std::vector<std::uint8_t> bytes;
    const auto plane = [&](std::size_t at, int w, int h) {
        for (int y = 0; y < h; ++y)
            bytes.insert(bytes.end(), picture.Data() + at + y * DecodedPicture::kStride,
                picture.Data() + at + y * DecodedPicture::kStride + w);
    };
    plane(DecodedPicture::kDataAt, width, height);
    plane(picture.chromaBase, (width + 1) / 2, (height + 1) / 2);
    plane(picture.chromaBase + DecodedPicture::kChromaHalf, (width + 1) / 2, (height + 1) / 2);
    return bytes;
}

} // namespace video::test
