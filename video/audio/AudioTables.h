#pragma once

#include <array>
#include <cstdint>

// Tables of MPEG-1 audio layers I and II. Indexes that come straight from header fields cover the
// field's whole code space, so no stream value can index past a table.
namespace video::audiotables {

inline constexpr int kSubbands = 32;
inline constexpr int kSamplingFrequencies = 3; // index 3 is reserved
inline constexpr std::array<std::uint32_t, 4> kSamplingFrequencyHz = { 44100, 48000, 32000, 0 };

// Bit rates in kbit/s by bit-rate index; 0 is free format, 15 forbidden.
extern const std::array<std::uint16_t, 16> kBitRateLayer1;
extern const std::array<std::uint16_t, 16> kBitRateLayer2;

// Bytes that follow the 4-byte header, by sampling-frequency index × 16 + bit-rate index, without
// padding. Entries for free format, the forbidden index and the reserved frequency are 0.
extern const std::array<std::uint16_t, 64> kFrameBodyLayer1;
extern const std::array<std::uint16_t, 64> kFrameBodyLayer2;

// Layer II allocation tables: 0 = table a (27 subbands), 1 = b (30), 2 = c (8), 3 = d (12).
inline constexpr int kAllocationTables = 4;
// Choice of allocation table by sampling-frequency index × 16 + bit-rate index, for single-channel
// streams and for the other modes.
extern const std::array<std::uint8_t, 64> kAllocationChoiceMono;
extern const std::array<std::uint8_t, 64> kAllocationChoiceStereo;
extern const std::array<std::uint8_t, kAllocationTables> kAllocationSubbands;
// Bits of the allocation field per subband (0 above the table's limit).
extern const std::array<std::array<std::uint8_t, kSubbands>, kAllocationTables> kAllocationBits;
// Row of kAllocationClass used by each table and subband.
extern const std::array<std::array<std::uint8_t, kSubbands>, kAllocationTables> kAllocationRow;
// Quantisation class (index into kQuantClasses) per row and allocation value; -1: nothing coded.
extern const std::array<std::array<std::int8_t, 16>, 6> kAllocationClass;

// A quantisation class of layer II: its level count, the bits of one codeword (for the grouped
// classes one codeword carries three samples), and the requantisation constants C and D.
struct QuantClass {
    std::uint32_t levels;
    std::uint8_t codeBits;
    bool grouped;
    float c;
    float d;
};
extern const std::array<QuantClass, 17> kQuantClasses;

// Scale factors by index: 2 × 2^(-i/3); index 63 silences the subband.
extern const std::array<float, 64> kScaleFactors;

// Layer I requantisation by allocation value a (n = a + 1 bits per sample): a sample is
// (code × kLayer1Factor[a] + kLayer1Offset[a]) × scale factor.
extern const std::array<float, 16> kLayer1Factor;
extern const std::array<float, 16> kLayer1Offset;

} // namespace video::audiotables
