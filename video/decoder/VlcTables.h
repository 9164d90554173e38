#pragma once

#include "video/decoder/VlcLookup.h"

#include <array>
#include <cstdint>

namespace video {

// The variable-length codes of MPEG-1 video, in the standard's order, and their lookups.

// macroblock_address_increment: values 1-33, and the two codes that are not increments.
inline constexpr std::int16_t kIncrementStuffing = 34;
inline constexpr std::int16_t kIncrementEscape = 35;
extern const std::array<VlcCode, 35> kMacroblockAddressIncrement;

// coded_block_pattern: the pattern 1-63.
extern const std::array<VlcCode, 63> kCodedBlockPattern;

// motion_code magnitude 0-16; a sign bit follows every code but the one for 0 (1 = negative).
extern const std::array<VlcCode, 17> kMotionCodeMagnitude;

// dct_dc_size_luminance and dct_dc_size_chrominance: the size 0-8.
extern const std::array<VlcCode, 9> kDcSizeLuminance;
extern const std::array<VlcCode, 9> kDcSizeChrominance;

// dct_coeff_next without its sign bit: value = run << 8 | level. The first coefficient of a
// non-intra block reads "1 s" as run 0, level 1 instead of the end of block.
inline constexpr std::int16_t kCoefficientEndOfBlock = -1;
inline constexpr std::int16_t kCoefficientEscape = -2;
extern const std::array<VlcCode, 113> kDctCoefficients;

// Raster index (row * 8 + column) of each zigzag scan position.
extern const std::array<std::uint8_t, 64> kZigZag;
// The default intra quantiser matrix, in raster order.
extern const std::array<std::uint8_t, 64> kDefaultIntraQuant;

// Lookups built once from the tables above.
const VlcLookup& AddressIncrementLookup();
const VlcLookup& CodedBlockPatternLookup();
const VlcLookup& MotionCodeLookup();
const VlcLookup& DcSizeLuminanceLookup();
const VlcLookup& DcSizeChrominanceLookup();
const VlcLookup& DctCoefficientLookup();

} // namespace video
