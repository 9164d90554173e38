/*
 * Builds prediction blocks by copying or averaging source samples row by row. PartnerOffset turns
 * a half-pixel kind into the distance to the second sample, where 0 means a plain copy; McPredict
 * and McAverage then run either the four-byte form or the SSE2 form, as chosen by mmx. Both forms
 * give the same bytes, so a change to the rounding has to be made in both. The blocks are square,
 * so the width also counts the rows.
 */
#include "video/decoder/MotionKernels.h"

#include "video/decoder/DecodedPicture.h"

#include <cstring>
#include <emmintrin.h>

namespace video {

namespace {

// Offset of the second sample that a kind averages with (x, y); 0 for a whole-pixel copy.
std::size_t PartnerOffset(HalfKind kind)
{
    switch (kind) {
    case HalfKind::Horizontal:
        return 1;
    case HalfKind::Vertical:
        return DecodedPicture::kStride;
    case HalfKind::Both:
        return DecodedPicture::kStride + 1;
    case HalfKind::Whole:
        break;
    }
    return 0;
}

std::uint32_t LoadWord(const std::uint8_t* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

void StoreWord(std::uint8_t* p, std::uint32_t word)
{
    std::memcpy(p, &word, sizeof word);
}

// A partner makes the reads reach one column, one row or both past the block, so the caller must
// have checked that those samples exist.
std::uint32_t PlainSample(const std::uint8_t* src, std::size_t partner)
{
    const std::uint32_t a = LoadWord(src);
    return partner ? AverageFourBytes(a, LoadWord(src + partner)) : a;
}

template <int Width> __m128i LoadRow(const std::uint8_t* p)
{
    if constexpr (Width == 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// The width 8 form stores only the low eight bytes, so the samples to the right of a chroma block
// stay untouched.
template <int Width> void StoreRow(std::uint8_t* p, __m128i row)
{
    if constexpr (Width == 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), row);
    else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), row);
}

// _mm_avg_epu8 computes (a + b + 1) >> 1, the same rounding as AverageFourBytes. The loads are
// unaligned because a vector can point at any byte.
template <int Width> __m128i MmxSample(const std::uint8_t* src, std::size_t partner)
{
    const __m128i a = LoadRow<Width>(src);
    return partner ? _mm_avg_epu8(a, LoadRow<Width>(src + partner)) : a;
}

// The MMX forms for one block width, the width and the presence of a partner fixed for the
// whole block rather than tested on every row.
template <int Width, bool Half> void MmxPredict(std::uint8_t* dst, const std::uint8_t* src, std::size_t partner)
{
    for (int y = 0; y < Width; ++y, dst += DecodedPicture::kStride, src += DecodedPicture::kStride)
        StoreRow<Width>(dst, MmxSample<Width>(src, Half ? partner : 0));
}

template <int Width>
void MmxAverage(std::uint8_t* dst, const std::uint8_t* forward, std::size_t forwardPartner,
    const std::uint8_t* backward, std::size_t backwardPartner)
{
    for (int y = 0; y < Width;
         ++y, dst += DecodedPicture::kStride, forward += DecodedPicture::kStride, backward += DecodedPicture::kStride) {
        // Each direction is rounded before the two are averaged: samples 1, 0 forward and 0, 0
        // backward give 1 and 0, then 1, where a single rounded average of all four would give 0.
        const __m128i p = MmxSample<Width>(forward, forwardPartner);
        const __m128i q = MmxSample<Width>(backward, backwardPartner);
        StoreRow<Width>(dst, _mm_avg_epu8(p, q));
    }
}

} // namespace

std::uint32_t AverageFourBytes(std::uint32_t a, std::uint32_t b)
{
    // With equal lowest bits in both operands of every byte, each byte's sum is even, so no bit
    // moves between bytes on the shift; the carry of the 32-bit addition becomes the top bit.
    const std::uint32_t m = (a | b) & 0x01010101u;
    // For bytes 5 and 2, m is 1 and 5 + 3 = 8 is halved to 4, which is (5 + 2 + 1) >> 1. The sum
    // needs 64 bits because two top bytes of 0xFF carry into bit 32.
    const std::uint64_t sum = std::uint64_t { a | m } + (b | m);
    return static_cast<std::uint32_t>(sum >> 1);
}

void McPredict(std::uint8_t* dst, const std::uint8_t* src, HalfKind kind, int width, bool mmx)
{
    const std::size_t partner = PartnerOffset(kind);
    if (mmx) {
        if (width == 16)
            partner ? MmxPredict<16, true>(dst, src, partner) : MmxPredict<16, false>(dst, src, partner);
        else
            partner ? MmxPredict<8, true>(dst, src, partner) : MmxPredict<8, false>(dst, src, partner);
        return;
    }
    for (int y = 0; y < width; ++y, dst += DecodedPicture::kStride, src += DecodedPicture::kStride) {
        for (int x = 0; x < width; x += 4)
            StoreWord(dst + x, PlainSample(src + x, partner));
    }
}

void McAverage(std::uint8_t* dst, const std::uint8_t* forward, HalfKind forwardKind, const std::uint8_t* backward,
    HalfKind backwardKind, int width, bool mmx)
{
    const std::size_t forwardPartner = PartnerOffset(forwardKind);
    const std::size_t backwardPartner = PartnerOffset(backwardKind);
    if (mmx) {
        if (width == 16)
            MmxAverage<16>(dst, forward, forwardPartner, backward, backwardPartner);
        else
            MmxAverage<8>(dst, forward, forwardPartner, backward, backwardPartner);
        return;
    }
    for (int y = 0; y < width;
         ++y, dst += DecodedPicture::kStride, forward += DecodedPicture::kStride, backward += DecodedPicture::kStride) {
        for (int x = 0; x < width; x += 4) {
            const std::uint32_t p = PlainSample(forward + x, forwardPartner);
            StoreWord(dst + x, AverageFourBytes(p, PlainSample(backward + x, backwardPartner)));
        }
    }
}

} // namespace video
