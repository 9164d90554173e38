#pragma once

#include <cstdint>

namespace platform {

// The texels, positions, depths and colours of pixels that DrawFilteredRun draws four at a time.
struct FilteredRun {
    const std::uint32_t* texels; // spread RGB565 texels (RasterTexture::Format::Spread565)
    std::int32_t pitch; // texels from one row to the next, at most kFilteredRunPitchMax
    std::int32_t u, v, du, dv; // 16.16 texel position of the first sample and its step per pixel
    std::int32_t z, dz; // 16.15 depth of the first pixel and its step
    // Modulated runs: the colour (8.16, 0 to 255) that multiplies the first texel, and its step.
    std::int32_t r, g, b, dr, dg, db;
    // Texels whose nearest one's RGB565 value v has (v - keyLow) <= keySpan (unsigned) are not
    // drawn; the default never matches.
    std::uint32_t keyLow = 0x10000;
    std::uint32_t keySpan = 0;
    // Blended runs: each channel becomes (drawn * sourceWeight + target * targetWeight + 16) / 32,
    // at most its largest value; weights 0 to 32.
    std::int32_t sourceWeight = 32;
    std::int32_t targetWeight = 0;
};

inline constexpr std::int32_t kFilteredRunPitchMax = 32767;

// Draws `count` pixels of a run: each the linear filter of the texture between texel centres at
// its sample, every channel multiplied by the colour (kModulate) or as it is, and then mixed into
// the target (kBlend, modulated runs only), where its depth is nearer than or equal to the one in
// `depth`, which it then takes (kWriteDepth). Without specular colour. Every sample's texels must
// be readable: inside the texture or its border (see RasterTexture::clampedBorder). count is at
// least 4. Eight pixels at a time where the processor can (CanDrawByEights), four at a time
// elsewhere and for the last four to eleven pixels of a blended run.
template <bool kModulate, bool kBlend, bool kWriteDepth>
void DrawFilteredRun(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth);

// The two ways DrawFilteredRun draws, which give the same pixels and depths. Each goes group by
// group; the last group ends at the last pixel, drawing some pixels of the group before again. By
// fours: SSE2, count at least 4; a blended run leaves the pixels drawn already alone, so that none
// mixes twice. By eights: AVX2, count at least 8 and a multiple of 8 for blended runs, only where
// CanDrawByEights says the processor has it.
template <bool kModulate, bool kBlend, bool kWriteDepth>
void DrawFilteredRunByFours(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth);
template <bool kModulate, bool kBlend, bool kWriteDepth>
void DrawFilteredRunByEights(const FilteredRun& run, std::int32_t count, std::uint16_t* pixels, std::uint16_t* depth);
bool CanDrawByEights();

} // namespace platform
