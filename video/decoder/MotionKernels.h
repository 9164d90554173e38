#pragma once

#include <cstdint>

namespace video {

// Half-pixel kinds of a prediction source, from the vector's two half flags.
enum class HalfKind : int {
    Whole = 0,
    Horizontal = 1, // (x, y) and (x + 1, y)
    Vertical = 2, // (x, y) and (x, y + 1)
    Both = 3, // only the diagonal pair (x, y) and (x + 1, y + 1)
};

// Every sample is (a + b + 1) >> 1 of its two source samples; the plain forms work on four bytes
// in one 32-bit word, the MMX forms on whole rows (the same values). Source and destination rows
// are 352 bytes apart. width is 16 (luminance) or 8 (a chroma block).

// The byte-wise rounded average of two words of four bytes.
std::uint32_t AverageFourBytes(std::uint32_t a, std::uint32_t b);

// Writes the prediction of a width x width block from src.
void McPredict(std::uint8_t* dst, const std::uint8_t* src, HalfKind kind, int width, bool mmx);

// Writes the average of the forward and backward predictions, each interpolated by its own kind.
void McAverage(std::uint8_t* dst, const std::uint8_t* forward, HalfKind forwardKind, const std::uint8_t* backward,
    HalfKind backwardKind, int width, bool mmx);

} // namespace video
