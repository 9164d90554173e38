/*
 * Turns the four parity-class sums of a block into 8 x 8 pixels by adding and subtracting them, so
 * that one 4 x 4 quadrant position yields four pixels. The plain path goes position by position
 * through PlainCorners and a store functor; the MMX path takes two rows at a time through MmxRows
 * and StoreRows. Both drop the low 6 bits only after the full sum. The non-intra entries read the
 * prediction from dst, so it must be there before the call.
 */
#include "video/decoder/Butterflies.h"

#include "video/decoder/DecodedPicture.h"

#include <algorithm>

namespace video {

namespace {

std::uint8_t Saturate(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The 32-bit sums of the four output positions that share quadrant position (r, c).
struct Corners {
    int topLeft, topRight, bottomLeft, bottomRight;
};

Corners PlainCorners(const QuadrantAccumulators& acc, int r, int c)
{
    // Widened to int before summing, so that four 16-bit values cannot overflow.
    const auto get = [&](int q) { return int { acc.Value(q, r, c) }; };
    const int ee = get(0), eo = get(1), oe = get(2), oo = get(3);
    return { ee + eo + oe + oo, ee - eo + oe - oo, ee + eo - oe - oo, ee - eo - oe + oo };
}

template <typename Store> void PlainButterflies(std::uint8_t* dst, const QuadrantAccumulators& acc, Store store)
{
    for (int r = 0; r < 4; ++r) {
        std::uint8_t* top = dst + r * DecodedPicture::kStride;
        std::uint8_t* bottom = dst + (7 - r) * DecodedPicture::kStride;
        for (int c = 0; c < 4; ++c) {
            const Corners k = PlainCorners(acc, r, c);
            store(top[c], k.topLeft);
            store(top[7 - c], k.topRight);
            store(bottom[c], k.bottomLeft);
            store(bottom[7 - c], k.bottomRight);
        }
    }
}

// Rows 2h and 2h + 1 of class q as eight 16-bit values (zeros when the class is absent).
__m128i Rows(const QuadrantAccumulators& acc, int q, int h)
{
    // The aligned load needs acc.words[q] on a 16-byte boundary; h steps by 16 bytes, which is two
    // rows of four values.
    return _mm_load_si128(reinterpret_cast<const __m128i*>(acc.words[q]) + h);
}

__m128i ReverseQuads(__m128i v)
{
    // 0x1B picks words 3, 2, 1, 0 of each half, which puts the right-hand values in the order of
    // columns 4 to 7.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
}

// The four output rows (top r0, top r1, bottom 7 - r0, bottom 7 - r1) of rows r0 = 2h, r1 = 2h + 1,
// as 16-bit values >> 6 with 16-bit wrap-around.
struct RowQuad {
    __m128i top0, top1, bottom0, bottom1;
};

RowQuad MmxRows(const QuadrantAccumulators& acc, int h)
{
    const __m128i ee = Rows(acc, 0, h), eo = Rows(acc, 1, h), oe = Rows(acc, 2, h), oo = Rows(acc, 3, h);
    const __m128i a = _mm_add_epi16(ee, oe), b = _mm_add_epi16(eo, oo);
    const __m128i c = _mm_sub_epi16(ee, oe), d = _mm_sub_epi16(eo, oo);
    const __m128i topLeft = _mm_add_epi16(a, b), topRight = ReverseQuads(_mm_sub_epi16(a, b));
    const __m128i bottomLeft = _mm_add_epi16(c, d), bottomRight = ReverseQuads(_mm_sub_epi16(c, d));
    // The low halves belong to row 2h, the high halves to 2h + 1. The shift works on the wrapped
    // sum: 40,000 becomes -25,536, then -399, which packs to 0, where the plain path gets 625 and
    // stores 255.
    return {
        _mm_srai_epi16(_mm_unpacklo_epi64(topLeft, topRight), 6),
        _mm_srai_epi16(_mm_unpackhi_epi64(topLeft, topRight), 6),
        _mm_srai_epi16(_mm_unpacklo_epi64(bottomLeft, bottomRight), 6),
        _mm_srai_epi16(_mm_unpackhi_epi64(bottomLeft, bottomRight), 6),
    };
}

void StoreRows(std::uint8_t* dst, int row0, int row1, __m128i values0, __m128i values1)
{
    const __m128i packed = _mm_packus_epi16(values0, values1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + row0 * DecodedPicture::kStride), packed);
    _mm_storel_epi64(
        reinterpret_cast<__m128i*>(dst + row1 * DecodedPicture::kStride), _mm_unpackhi_epi64(packed, packed));
}

__m128i AddPrediction(const std::uint8_t* row, __m128i residual)
{
    const __m128i pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
    // A residual already shifted by 6 lies within -512..511, so adding a pixel of 0-255 stays
    // inside 16 bits; clamping is left to the pack in StoreRows.
    return _mm_add_epi16(_mm_unpacklo_epi8(pixels, _mm_setzero_si128()), residual);
}

} // namespace

void ReconstructIntra(std::uint8_t* dst, const QuadrantAccumulators& acc)
{
    if (!(acc.mask & 1))
        return;
    PlainButterflies(dst, acc, [](std::uint8_t& pixel, int value) { pixel = Saturate(value >> 6); });
}

void IntraButterfliesMMX(std::uint8_t* dst, const QuadrantAccumulators& acc)
{
    if (!(acc.mask & 1))
        return;
    for (int h = 0; h < 2; ++h) {
        const RowQuad rows = MmxRows(acc, h);
        StoreRows(dst, 2 * h, 2 * h + 1, rows.top0, rows.top1);
        // The bottom rows run upwards: h = 0 writes rows 7 and 6, h = 1 writes 5 and 4.
        StoreRows(dst, 7 - 2 * h, 6 - 2 * h, rows.bottom0, rows.bottom1);
    }
}

void ReconstructNonIntra(std::uint8_t* dst, const QuadrantAccumulators& acc)
{
    if (acc.mask == 0)
        return;
    // The | 1 makes every residual odd: a sum of 128 gives 2, then 3, and -128 gives -2, then -1.
    PlainButterflies(dst, acc, [](std::uint8_t& pixel, int value) { pixel = Saturate(pixel + ((value >> 6) | 1)); });
}

void NonIntraButterfliesMMX(std::uint8_t* dst, const QuadrantAccumulators& acc)
{
    if (acc.mask == 0 || acc.mask > 15)
        return;
    for (int h = 0; h < 2; ++h) {
        const RowQuad rows = MmxRows(acc, h);
        const int r0 = 2 * h, r1 = 2 * h + 1;
        // Both rows are read and summed before StoreRows overwrites them, and no row is visited
        // twice, so the residual is added once.
        StoreRows(dst, r0, r1, AddPrediction(dst + r0 * DecodedPicture::kStride, rows.top0),
            AddPrediction(dst + r1 * DecodedPicture::kStride, rows.top1));
        StoreRows(dst, 7 - r0, 7 - r1, AddPrediction(dst + (7 - r0) * DecodedPicture::kStride, rows.bottom0),
            AddPrediction(dst + (7 - r1) * DecodedPicture::kStride, rows.bottom1));
    }
}

} // namespace video
