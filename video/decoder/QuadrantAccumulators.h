#pragma once

#include <cstdint>
#include <emmintrin.h>

namespace video {

// The coefficients of one block, summed per parity class of (vertical, horizontal) frequency:
// even/even, even/odd, odd/even, odd/odd. Each class holds a 4 x 4 quadrant of pixel values x 64,
// as signed 16-bit values stored row by row. Two neighbouring values share one 32-bit word (the
// even column in the low half) and are added as one word, so a carry out of the low value passes
// into the high one; reconstruction relies on exactly this arithmetic.
struct QuadrantAccumulators {
    // Every class starts at zero, so that adding needs no test for a first value.
    alignas(16) std::uint32_t words[4][8] = {};
    unsigned mask = 0; // bit q: class q holds values

    // Adds 16 signed 16-bit values to class q.
    void Add(int q, const std::int16_t* values)
    {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 8));
        auto* dst = reinterpret_cast<__m128i*>(words[q]);
        _mm_store_si128(dst, _mm_add_epi32(_mm_load_si128(dst), lo));
        _mm_store_si128(dst + 1, _mm_add_epi32(_mm_load_si128(dst + 1), hi));
        mask |= 1u << q;
    }

    // The value at row r, column c (0-3) of class q.
    std::int16_t Value(int q, int r, int c) const
    {
        const std::uint32_t word = words[q][r * 2 + (c >> 1)];
        return static_cast<std::int16_t>(c & 1 ? word >> 16 : word & 0xFFFF);
    }
};

} // namespace video
