/*
 * Checks PredictMacroblock: which source blocks it accepts, and how it derives the chroma vector
 * from the luminance vector. Pictures are laid out by hand as one buffer, luminance rows first and
 * chroma from kChromaBase on, so chromaBase must be set in both pictures before a call. Luma and
 * Chroma turn a macroblock position into the byte offsets that the call takes.
 */
#include "video/decoder/MacroblockPrediction.h"

#include <gtest/gtest.h>

namespace {

using video::DecodedPicture;
using video::PredictionSource;

constexpr std::size_t kRows = 15, kColumns = 22;
constexpr std::size_t kChromaBase = DecodedPicture::kDataAt + kRows * DecodedPicture::kMacroblockRowBytes;

std::size_t Luma(std::size_t row, std::size_t column)
{
    return DecodedPicture::kDataAt + row * DecodedPicture::kMacroblockRowBytes + 16 * column;
}

std::size_t Chroma(std::size_t row, std::size_t column)
{
    // A chroma block is 8 x 8, half the luminance block each way, hence 8 bytes per column against
    // 16.
    return kChromaBase + row * DecodedPicture::kChromaRowBytes + 8 * column;
}

TEST(MacroblockPrediction, SourcesMustLieInsideTheReference)
{
    struct Case {
        const char* name;
        std::size_t row, column;
        int x, y; // half pixels
        bool ok;
    };
    const Case cases[] = {
        { "still", 7, 9, 0, 0, true },
        { "top row, no vector", 0, 0, 0, 0, true },
        { "above the first row", 0, 3, 0, -2, false },
        { "left of the first pixel", 0, 0, -1, 0, false },
        { "half a pixel down at the bottom", kRows - 1, 4, 0, 1, true },
        { "last row starts after the luminance", kRows - 1, 4, 0, 4, false },
        // The luminance check passes, but the chroma block would read past the buffer's end.
        { "one pixel down at the bottom right", kRows - 1, kColumns - 1, 0, 2, false },
        { "one pixel right at the bottom right", kRows - 1, kColumns - 1, 2, 0, false },
        { "one pixel right elsewhere", 3, kColumns - 1, 2, 0, true },
    };
    DecodedPicture reference, target;
    reference.chromaBase = target.chromaBase = kChromaBase;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PredictionSource source { &reference, c.x, c.y };
        for (const bool mmx : { false, true }) {
            EXPECT_EQ(video::PredictMacroblock(
                          target, Luma(c.row, c.column), Chroma(c.row, c.column), &source, nullptr, false, mmx),
                c.ok);
            // The same source in both directions must get the same answer as it does alone, so the
            // bounds are held on the bidirectional path too.
            EXPECT_EQ(video::PredictMacroblock(
                          target, Luma(c.row, c.column), Chroma(c.row, c.column), &source, &source, false, mmx),
                c.ok);
        }
    }
}

TEST(MacroblockPrediction, ChromaVectorsAreHalvedTowardZero)
{
    // Luminance vector -3 half pixels: chroma -1, i.e. whole offset -1 with the half flag set, so
    // each chroma sample averages its left neighbour and itself.
    DecodedPicture reference, target;
    reference.chromaBase = target.chromaBase = kChromaBase;
    std::uint8_t* cb = reference.Data() + Chroma(2, 2);
    // Cb rises by 10 per sample from 10 at the left neighbour, so the offset can be read off the
    // result: rounding -3 / 2 down to -2 would copy the neighbour whole and give 10 and 40 instead
    // of 15 and 45.
    for (int y = 0; y < 8; ++y) {
        cb[y * 352 - 1] = 10;
        for (int x = 0; x < 8; ++x)
            cb[y * 352 + x] = static_cast<std::uint8_t>(20 + 10 * x);
    }
    const PredictionSource source { &reference, -3, 0 };
    ASSERT_TRUE(video::PredictMacroblock(target, Luma(2, 2), Chroma(2, 2), &source, nullptr, false, true));
    const std::uint8_t* out = target.Data() + Chroma(2, 2);
    EXPECT_EQ(out[0], 15); // (10 + 20 + 1) >> 1
    EXPECT_EQ(out[3], 45); // (40 + 50 + 1) >> 1
}

} // namespace
