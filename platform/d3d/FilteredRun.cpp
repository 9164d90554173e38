#include "platform/d3d/FilteredRun.h"

#include <emmintrin.h>

namespace platform {

namespace {

// Lanes of value + i * step for i from `first` to first + 3, wrapping.
__m128i Lanes(std::int32_t value, std::int32_t step, std::uint32_t first)
{
    const auto start
        = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + first * static_cast<std::uint32_t>(step));
    // (0, s, s, s) + (0, 0, s, s) + (0, 0, 0, s).
    const __m128i steps = _mm_set1_epi32(step);
    const __m128i ramp
        = _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(steps, 4), _mm_slli_si128(steps, 8)), _mm_slli_si128(steps, 12));
    return _mm_add_epi32(_mm_set1_epi32(start), ramp);
}

__m128i Repeated(std::int32_t step, std::uint32_t times)
{
    return _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(step) * times));
}

// a * (32 - w) + b * w in 32nds on spread texels, w (0 to 31) in both halves of each lane. The
// 32-bit product (b - a) * w is put together from 16-bit multiplies: the low half's whole product
// and the low 16 bits of the high half's, which is all of it that stays in 32 bits.
__m128i LerpSpread(__m128i a, __m128i b, __m128i weights)
{
    const __m128i difference = _mm_sub_epi32(b, a);
    const __m128i product
        = _mm_add_epi32(_mm_mullo_epi16(difference, weights), _mm_slli_epi32(_mm_mulhi_epu16(difference, weights), 16));
    return _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(a, 5), product), 5), _mm_set1_epi32(0x07E0F81F));
}

// The low 16 bits of each lane, sign-extended so that packing them keeps them as they are.
__m128i LowHalves(__m128i x)
{
    return _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
}

__m128i LoadPair(const std::uint32_t* texel)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel));
}

// Lane i of `left` takes the first texel of pair i, of `right` the second; a holds pairs 0 and 1,
// b pairs 2 and 3.
void SplitPairs(__m128i a, __m128i b, __m128i& left, __m128i& right)
{
    const __m128 fa = _mm_castsi128_ps(a), fb = _mm_castsi128_ps(b);
    left = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
}

__m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// The run from its pixel `n` on.
FilteredRun Advanced(FilteredRun run, std::int32_t n)
{
    const auto advance = [n](std::int32_t& value, std::int32_t step) {
        value = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step) * static_cast<std::uint32_t>(n));
    };
    advance(run.u, run.du);
    advance(run.v, run.dv);
    advance(run.z, run.dz);
    advance(run.r, run.dr);
    advance(run.g, run.dg);
    advance(run.b, run.db);
    return run;
}

} // namespace

template <bool kModulate, bool kBlend, bool kWriteDepth>
void DrawFilteredRun(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth)
{
    // A blended pixel must not be drawn twice: the eights stop at a whole eight that leaves at least
    // four pixels, which are drawn by fours.
    const std::int32_t eights = count < 8 || !CanDrawByEights() ? 0 : kBlend ? (count - 4) & ~7 : count;
    if (eights == 0) {
        DrawFilteredRunByFours<kModulate, kBlend, kWriteDepth>(run, count, pixels, depth);
        return;
    }
    DrawFilteredRunByEights<kModulate, kBlend, kWriteDepth>(run, eights, pixels, depth);
    if (eights < count)
        DrawFilteredRunByFours<kModulate, kBlend, kWriteDepth>(
            Advanced(run, eights), count - eights, pixels + eights, depth + eights);
}

template <bool kModulate, bool kBlend, bool kWriteDepth>
void DrawFilteredRunByFours(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth)
{
    const std::uint32_t* texels = run.texels;
    const std::int32_t pitch = run.pitch;
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i fraction = _mm_set1_epi32(31);
    const __m128i sixBits = _mm_set1_epi32(63);
    const __m128i rowBits = _mm_set1_epi32(static_cast<std::int32_t>(0xFFFF0000u));
    // _mm_madd_epi16 of (u0, v0) with (1, pitch) gives a texel's index.
    const __m128i rowStride = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(pitch) << 16 | 1));
    const __m128i unsignedOrder = _mm_set1_epi16(static_cast<std::int16_t>(0x8000));
    const __m128i du = Repeated(run.du, 4), dv = Repeated(run.dv, 4), dz = Repeated(run.dz, 4);
    const __m128i dr = Repeated(run.dr, 4), dg = Repeated(run.dg, 4), db = Repeated(run.db, 4);
    const bool keyed = run.keyLow <= 0xFFFF;
    const __m128i keyLow = _mm_set1_epi32(static_cast<std::int32_t>(run.keyLow));
    const __m128i keySpan = _mm_set1_epi32(static_cast<std::int32_t>(run.keySpan ^ 0x80000000u));
    const __m128i signBit = _mm_set1_epi32(static_cast<std::int32_t>(0x80000000u));
    const __m128i sourceWeight = _mm_set1_epi32(run.sourceWeight);
    const __m128i targetWeight = _mm_set1_epi32(run.targetWeight);
    // Pixels 0 to 3 first, then 4 to 7 and so on; the last four end at the last pixel, drawing
    // again what the four before drew of them: the same colours and depths, which pass the depth
    // test where they passed before and fail where they failed. A blended pixel would mix twice:
    // blended runs leave those pixels alone the second time.
    const auto first = static_cast<std::uint32_t>(count - 4) & ~3u;
    const auto last = static_cast<std::uint32_t>(count - 4);
    __m128i u, v, z, r, g, b;
    const auto startAt = [&](std::uint32_t x) {
        u = Lanes(run.u, run.du, x);
        v = Lanes(run.v, run.dv, x);
        z = Lanes(run.z, run.dz, x);
        if constexpr (kModulate) {
            r = Lanes(run.r, run.dr, x);
            g = Lanes(run.g, run.dg, x);
            b = Lanes(run.b, run.db, x);
        }
    };
    startAt(0);
    __m128i drawnBefore = _mm_setzero_si128(); // 16-bit lanes of the pixels drawn already
    for (std::uint32_t x = 0;; x += 4) {
        if (x > first) {
            if constexpr (kBlend)
                drawnBefore = _mm_cmplt_epi16(
                    _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<std::int16_t>(x - last)));
            x = last;
            startAt(x);
        }
        __m128i* depthAt = reinterpret_cast<__m128i*>(depth + x);
        __m128i* pixelsAt = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i newDepths = _mm_packs_epi32(LowHalves(_mm_srai_epi32(z, 15)), _mm_setzero_si128());
        const __m128i oldDepths = _mm_loadl_epi64(depthAt);
        __m128i farther
            = _mm_cmpgt_epi16(_mm_xor_si128(newDepths, unsignedOrder), _mm_xor_si128(oldDepths, unsignedOrder));
        if constexpr (kBlend)
            farther = _mm_or_si128(farther, drawnBefore);
        // Four pixels behind what is there already read no texels.
        if ((_mm_movemask_epi8(farther) & 0xFF) != 0xFF) {
            // Samples between texel centres: the texel at (u - 0.5, v - 0.5), all inside the texture.
            const __m128i su = _mm_sub_epi32(u, half);
            const __m128i sv = _mm_sub_epi32(v, half);
            const __m128i wu = _mm_and_si128(_mm_srai_epi32(su, 11), fraction);
            const __m128i wv = _mm_and_si128(_mm_srai_epi32(sv, 11), fraction);
            const __m128i indices
                = _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(su, 16), _mm_and_si128(sv, rowBits)), rowStride);
            const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(indices));
            const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(indices, indices)));
            const std::uint32_t* t0 = texels + static_cast<std::int32_t>(low);
            const std::uint32_t* t1 = texels + static_cast<std::int32_t>(low >> 32);
            const std::uint32_t* t2 = texels + static_cast<std::int32_t>(high);
            const std::uint32_t* t3 = texels + static_cast<std::int32_t>(high >> 32);
            __m128i r00, r10, r01, r11;
            SplitPairs(_mm_unpacklo_epi64(LoadPair(t0), LoadPair(t1)), _mm_unpacklo_epi64(LoadPair(t2), LoadPair(t3)),
                r00, r10);
            SplitPairs(_mm_unpacklo_epi64(LoadPair(t0 + pitch), LoadPair(t1 + pitch)),
                _mm_unpacklo_epi64(LoadPair(t2 + pitch), LoadPair(t3 + pitch)), r01, r11);
            const __m128i wu2 = _mm_or_si128(wu, _mm_slli_epi32(wu, 16));
            const __m128i wv2 = _mm_or_si128(wv, _mm_slli_epi32(wv, 16));
            const __m128i spread = LerpSpread(LerpSpread(r00, r10, wu2), LerpSpread(r01, r11, wu2), wv2);
            __m128i colours = _mm_and_si128(_mm_or_si128(spread, _mm_srli_epi32(spread, 16)), _mm_set1_epi32(0xFFFF));
            if constexpr (kModulate) {
                // channel * (colour + 1) / 256, and the blend's weighted sums, fit in the low 16 bits
                // of each lane.
                const __m128i one = _mm_set1_epi32(1);
                const auto times = [](__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); };
                __m128i red
                    = _mm_srli_epi32(times(_mm_srli_epi32(colours, 11), _mm_add_epi32(_mm_srli_epi32(r, 16), one)), 8);
                __m128i green = _mm_srli_epi32(times(_mm_and_si128(_mm_srli_epi32(colours, 5), sixBits),
                                                   _mm_add_epi32(_mm_srli_epi32(g, 16), one)),
                    8);
                __m128i blue = _mm_srli_epi32(
                    times(_mm_and_si128(colours, fraction), _mm_add_epi32(_mm_srli_epi32(b, 16), one)), 8);
                if constexpr (kBlend) {
                    const __m128i target = _mm_unpacklo_epi16(_mm_loadl_epi64(pixelsAt), _mm_setzero_si128());
                    const __m128i rounding = _mm_set1_epi32(16);
                    const auto mix = [&](__m128i drawn, __m128i there, __m128i most) {
                        const __m128i sum = _mm_add_epi32(
                            _mm_add_epi32(times(drawn, sourceWeight), times(there, targetWeight)), rounding);
                        return _mm_min_epi16(_mm_srli_epi32(sum, 5), most);
                    };
                    red = mix(red, _mm_srli_epi32(target, 11), fraction);
                    green = mix(green, _mm_and_si128(_mm_srli_epi32(target, 5), sixBits), sixBits);
                    blue = mix(blue, _mm_and_si128(target, fraction), fraction);
                }
                colours = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(red, 11), _mm_slli_epi32(green, 5)), blue);
            }
            // Where the key matches nothing is drawn, the depth included.
            if (keyed) {
                const __m128i right = _mm_cmpgt_epi32(wu, _mm_set1_epi32(15));
                const __m128i nearest
                    = Select(_mm_cmpgt_epi32(wv, _mm_set1_epi32(15)), Select(right, r11, r01), Select(right, r10, r00));
                const __m128i key = _mm_sub_epi32(
                    _mm_and_si128(_mm_or_si128(nearest, _mm_srli_epi32(nearest, 16)), _mm_set1_epi32(0xFFFF)), keyLow);
                const __m128i shown = _mm_cmpgt_epi32(_mm_xor_si128(key, signBit), keySpan);
                farther = _mm_or_si128(
                    farther, _mm_packs_epi32(_mm_xor_si128(shown, _mm_set1_epi32(-1)), _mm_setzero_si128()));
            }
            const __m128i newColours = _mm_packs_epi32(LowHalves(colours), _mm_setzero_si128());
            _mm_storel_epi64(pixelsAt, Select(farther, _mm_loadl_epi64(pixelsAt), newColours));
            if constexpr (kWriteDepth)
                _mm_storel_epi64(depthAt, Select(farther, oldDepths, newDepths));
        }
        if (x == last)
            return;
        u = _mm_add_epi32(u, du);
        v = _mm_add_epi32(v, dv);
        z = _mm_add_epi32(z, dz);
        if constexpr (kModulate) {
            r = _mm_add_epi32(r, dr);
            g = _mm_add_epi32(g, dg);
            b = _mm_add_epi32(b, db);
        }
    }
}

template void DrawFilteredRun<false, false, false>(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRun<false, false, true>(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRun<true, false, false>(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRun<true, false, true>(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRun<true, true, false>(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRun<true, true, true>(const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByFours<false, false, false>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByFours<false, false, true>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByFours<true, false, false>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByFours<true, false, true>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByFours<true, true, false>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);
template void DrawFilteredRunByFours<true, true, true>(
    const FilteredRun&, std::int32_t, std::uint16_t*, std::uint16_t*);

} // namespace platform
