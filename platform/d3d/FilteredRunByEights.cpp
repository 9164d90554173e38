#include "platform/d3d/FilteredRun.h"

#include <immintrin.h>

// The filtered runs eight pixels at a time in 256-bit vectors: DrawFilteredRunByFours's integer
// steps lane for lane, so that every pixel and depth comes out the same. Compiled for processors
// with AVX2 function by function (the rest of the program keeps to SSE2), and called only on them.
#define BY_EIGHTS __attribute__((target("avx2")))
// The helpers are inlined: 256-bit vectors pass between functions through memory.
#define BY_EIGHTS_INLINE inline __attribute__((target("avx2"), always_inline))

namespace platform {

namespace {

// Lanes of value + i * step for i from `first` to first + 7, wrapping.
BY_EIGHTS_INLINE __m256i WideLanes(std::int32_t value, std::int32_t step, std::uint32_t first)
{
    const auto start
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + first * static_cast<std::uint32_t>(step));
    const __m256i ramp = _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_add_epi32(_mm256_set1_epi32(start), ramp);
}

BY_EIGHTS_INLINE __m256i WideRepeated(std::int32_t step, std::uint32_t times)
{
    return _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(step) * times));
}

// a * (32 - w) + b * w in 32nds on spread texels, as DrawFilteredRunByFours weighs them.
BY_EIGHTS_INLINE __m256i WideLerpSpread(__m256i a, __m256i b, __m256i weights)
{
    const __m256i difference = _mm256_sub_epi32(b, a);
    const __m256i product = _mm256_add_epi32(
        _mm256_mullo_epi16(difference, weights), _mm256_slli_epi32(_mm256_mulhi_epu16(difference, weights), 16));
    return _mm256_and_si256(
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_slli_epi32(a, 5), product), 5), _mm256_set1_epi32(0x07E0F81F));
}

// The low 16 bits of the eight lanes, in order.
BY_EIGHTS_INLINE __m128i Narrow(__m256i x)
{
    const __m256i halves = _mm256_srai_epi32(_mm256_slli_epi32(x, 16), 16);
    // Packing works within each 128-bit half: the two halves' packed quarters are brought together.
    return _mm256_castsi256_si128(
        _mm256_permute4x64_epi64(_mm256_packs_epi32(halves, _mm256_setzero_si256()), _MM_SHUFFLE(3, 1, 2, 0)));
}

BY_EIGHTS_INLINE __m128i TwoPairs(const std::uint32_t* first, const std::uint32_t* second)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}

// Lane i of `left` takes the first texel of the pair at texels[i] + offset, of `right` the second.
BY_EIGHTS_INLINE void SplitWidePairs(
    const std::uint32_t* const* texels, std::int32_t offset, __m256i& left, __m256i& right)
{
    // Each 128-bit half holds the pairs of four pixels, which the shuffle takes apart half by half.
    const __m256 a = _mm256_castsi256_ps(_mm256_setr_m128i(
        TwoPairs(texels[0] + offset, texels[1] + offset), TwoPairs(texels[4] + offset, texels[5] + offset)));
    const __m256 b = _mm256_castsi256_ps(_mm256_setr_m128i(
        TwoPairs(texels[2] + offset, texels[3] + offset), TwoPairs(texels[6] + offset, texels[7] + offset)));
    left = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// channel * weight and the like, which fit in the low 16 bits of each lane.
BY_EIGHTS_INLINE __m256i Times(__m256i a, __m256i b)
{
    return _mm256_mullo_epi16(a, b);
}

// (drawn * source weight + there * target weight + 16) / 32, at most `most`.
BY_EIGHTS_INLINE __m256i Mix(__m256i drawn, __m256i there, __m256i sourceWeight, __m256i targetWeight, __m256i most)
{
    const __m256i sum = _mm256_add_epi32(
        _mm256_add_epi32(Times(drawn, sourceWeight), Times(there, targetWeight)), _mm256_set1_epi32(16));
    return _mm256_min_epi16(_mm256_srli_epi32(sum, 5), most);
}

BY_EIGHTS_INLINE __m256i WideSelect(__m256i mask, __m256i ifSet, __m256i otherwise)
{
    return _mm256_or_si256(_mm256_and_si256(mask, ifSet), _mm256_andnot_si256(mask, otherwise));
}

BY_EIGHTS_INLINE __m128i SelectEight(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

template <bool kModulate, bool kBlend, bool kWriteDepth>
BY_EIGHTS void DrawEights(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth)
{
    const std::uint32_t* texels = run.texels;
    const std::int32_t pitch = run.pitch;
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i fraction = _mm256_set1_epi32(31);
    const __m256i sixBits = _mm256_set1_epi32(63);
    const __m256i rowBits = _mm256_set1_epi32(static_cast<std::int32_t>(0xFFFF0000u));
    // _mm256_madd_epi16 of (u0, v0) with (1, pitch) gives a texel's index.
    const __m256i rowStride = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(pitch) << 16 | 1));
    const __m128i unsignedOrder = _mm_set1_epi16(static_cast<std::int16_t>(0x8000));
    const __m256i du = WideRepeated(run.du, 8), dv = WideRepeated(run.dv, 8), dz = WideRepeated(run.dz, 8);
    const __m256i dr = WideRepeated(run.dr, 8), dg = WideRepeated(run.dg, 8), db = WideRepeated(run.db, 8);
    const bool keyed = run.keyLow <= 0xFFFF;
    const __m256i keyLow = _mm256_set1_epi32(static_cast<std::int32_t>(run.keyLow));
    const __m256i keySpan = _mm256_set1_epi32(static_cast<std::int32_t>(run.keySpan ^ 0x80000000u));
    const __m256i signBit = _mm256_set1_epi32(static_cast<std::int32_t>(0x80000000u));
    const __m256i sourceWeight = _mm256_set1_epi32(run.sourceWeight);
    const __m256i targetWeight = _mm256_set1_epi32(run.targetWeight);
    // Pixels 0 to 7 first, then 8 to 15 and so on; the last eight end at the last pixel, drawing
    // again what the eight before drew of them (see DrawFilteredRunByFours).
    const auto first = static_cast<std::uint32_t>(count - 8) & ~7u;
    const auto last = static_cast<std::uint32_t>(count - 8);
    __m256i u = WideLanes(run.u, run.du, 0), v = WideLanes(run.v, run.dv, 0), z = WideLanes(run.z, run.dz, 0);
    __m256i r = _mm256_setzero_si256(), g = r, b = r;
    if constexpr (kModulate) {
        r = WideLanes(run.r, run.dr, 0);
        g = WideLanes(run.g, run.dg, 0);
        b = WideLanes(run.b, run.db, 0);
    }
    for (std::uint32_t x = 0;; x += 8) {
        if (x > first) {
            x = last;
            u = WideLanes(run.u, run.du, x);
            v = WideLanes(run.v, run.dv, x);
            z = WideLanes(run.z, run.dz, x);
            if constexpr (kModulate) {
                r = WideLanes(run.r, run.dr, x);
                g = WideLanes(run.g, run.dg, x);
                b = WideLanes(run.b, run.db, x);
            }
        }
        auto* depthAt = reinterpret_cast<__m128i*>(depth + x);
        auto* pixelsAt = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i newDepths = Narrow(_mm256_srai_epi32(z, 15));
        const __m128i oldDepths = _mm_loadu_si128(depthAt);
        __m128i farther
            = _mm_cmpgt_epi16(_mm_xor_si128(newDepths, unsignedOrder), _mm_xor_si128(oldDepths, unsignedOrder));
        // Eight pixels behind what is there already read no texels.
        if (_mm_movemask_epi8(farther) != 0xFFFF) {
            const __m256i su = _mm256_sub_epi32(u, half);
            const __m256i sv = _mm256_sub_epi32(v, half);
            const __m256i wu = _mm256_and_si256(_mm256_srai_epi32(su, 11), fraction);
            const __m256i wv = _mm256_and_si256(_mm256_srai_epi32(sv, 11), fraction);
            const __m256i indices = _mm256_madd_epi16(
                _mm256_or_si256(_mm256_srli_epi32(su, 16), _mm256_and_si256(sv, rowBits)), rowStride);
            alignas(32) std::int32_t index[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(index), indices);
            const std::uint32_t* at[8];
            for (int i = 0; i < 8; ++i)
                at[i] = texels + index[i];
            __m256i r00, r10, r01, r11;
            SplitWidePairs(at, 0, r00, r10);
            SplitWidePairs(at, pitch, r01, r11);
            const __m256i wu2 = _mm256_or_si256(wu, _mm256_slli_epi32(wu, 16));
            const __m256i wv2 = _mm256_or_si256(wv, _mm256_slli_epi32(wv, 16));
            const __m256i spread = WideLerpSpread(WideLerpSpread(r00, r10, wu2), WideLerpSpread(r01, r11, wu2), wv2);
            __m256i colours
                = _mm256_and_si256(_mm256_or_si256(spread, _mm256_srli_epi32(spread, 16)), _mm256_set1_epi32(0xFFFF));
            if constexpr (kModulate) {
                const __m256i one = _mm256_set1_epi32(1);
                __m256i red = _mm256_srli_epi32(
                    Times(_mm256_srli_epi32(colours, 11), _mm256_add_epi32(_mm256_srli_epi32(r, 16), one)), 8);
                __m256i green = _mm256_srli_epi32(Times(_mm256_and_si256(_mm256_srli_epi32(colours, 5), sixBits),
                                                      _mm256_add_epi32(_mm256_srli_epi32(g, 16), one)),
                    8);
                __m256i blue = _mm256_srli_epi32(
                    Times(_mm256_and_si256(colours, fraction), _mm256_add_epi32(_mm256_srli_epi32(b, 16), one)), 8);
                if constexpr (kBlend) {
                    const __m256i target = _mm256_cvtepu16_epi32(_mm_loadu_si128(pixelsAt));
                    red = Mix(red, _mm256_srli_epi32(target, 11), sourceWeight, targetWeight, fraction);
                    green = Mix(green, _mm256_and_si256(_mm256_srli_epi32(target, 5), sixBits), sourceWeight,
                        targetWeight, sixBits);
                    blue = Mix(blue, _mm256_and_si256(target, fraction), sourceWeight, targetWeight, fraction);
                }
                colours
                    = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(red, 11), _mm256_slli_epi32(green, 5)), blue);
            }
            // Where the key matches nothing is drawn, the depth included.
            if (keyed) {
                const __m256i right = _mm256_cmpgt_epi32(wu, _mm256_set1_epi32(15));
                const __m256i nearest = WideSelect(_mm256_cmpgt_epi32(wv, _mm256_set1_epi32(15)),
                    WideSelect(right, r11, r01), WideSelect(right, r10, r00));
                const __m256i key
                    = _mm256_sub_epi32(_mm256_and_si256(_mm256_or_si256(nearest, _mm256_srli_epi32(nearest, 16)),
                                           _mm256_set1_epi32(0xFFFF)),
                        keyLow);
                const __m256i shown = _mm256_cmpgt_epi32(_mm256_xor_si256(key, signBit), keySpan);
                farther = _mm_or_si128(farther, Narrow(_mm256_xor_si256(shown, _mm256_set1_epi32(-1))));
            }
            _mm_storeu_si128(pixelsAt, SelectEight(farther, _mm_loadu_si128(pixelsAt), Narrow(colours)));
            if constexpr (kWriteDepth)
                _mm_storeu_si128(depthAt, SelectEight(farther, oldDepths, newDepths));
        }
        if (x == last)
            return;
        u = _mm256_add_epi32(u, du);
        v = _mm256_add_epi32(v, dv);
        z = _mm256_add_epi32(z, dz);
        if constexpr (kModulate) {
            r = _mm256_add_epi32(r, dr);
            g = _mm256_add_epi32(g, dg);
            b = _mm256_add_epi32(b, db);
        }
    }
}

} // namespace

bool CanDrawByEights()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Compiled for every processor, as the header declares it (a function of that name compiled for
// AVX2 would be another version of it): it hands the run to the code compiled for AVX2.
template <bool kModulate, bool kBlend, bool kWriteDepth>
void DrawFilteredRunByEights(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth)
{
    DrawEights<kModulate, kBlend, kWriteDepth>(run, count, pixels, depth);
}

template void DrawFilteredRunByEights<false, false, false>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByEights<false, false, true>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByEights<true, false, false>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByEights<true, false, true>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByEights<true, true, false>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByEights<true, true, true>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);

} // namespace platform

#undef BY_EIGHTS
#undef BY_EIGHTS_INLINE
