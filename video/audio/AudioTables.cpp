#include "video/audio/AudioTables.h"

#include <cmath>

namespace video::audiotables {

namespace {

constexpr std::array<std::uint16_t, 64> FrameBodies(int layer)
{
    // The zero fill supplies the entries for index 0, index 15 and the reserved frequency. The
    // loops skip them, as subtracting the header from a length of 0 would wrap round.
    std::array<std::uint16_t, 64> table {};
    const auto& rates = layer == 1 ? kBitRateLayer1 : kBitRateLayer2;
    for (int fs = 0; fs < kSamplingFrequencies; ++fs) {
        for (int index = 1; index < 15; ++index) {
            const std::uint32_t bitRate = rates[index] * 1000u;
            const std::uint32_t hz = kSamplingFrequencyHz[fs];
            const std::uint32_t bytes = layer == 1 ? 4 * (12 * bitRate / hz) : 144 * bitRate / hz;
            table[fs * 16 + index] = static_cast<std::uint16_t>(bytes - 4);
        }
    }
    return table;
}

std::array<float, 64> ScaleFactors()
{
    std::array<float, 64> table {};
    // Three steps halve the factor: index 0 gives 2, index 3 gives 1, index 6 gives 0.5.
    for (int i = 0; i < 63; ++i)
        table[i] = static_cast<float>(2.0 * std::pow(2.0, -i / 3.0));
    table[63] = 0.0f;
    return table;
}

std::array<float, 16> Layer1Factors(bool offset)
{
    std::array<float, 16> table {};
    for (int a = 1; a < 16; ++a) {
        // There are 2^n - 1 levels for n = a + 1 bits. For a = 1 that is 3, so the factor is 2/3
        // and the offset -2/3, and codes 0, 1 and 2 become -2/3, 0 and 2/3. Entry 0 stays zero
        // because allocation 0 has no samples.
        const double steps = std::ldexp(1.0, a + 1) - 1.0;
        table[a] = static_cast<float>(offset ? (1.0 - steps) / steps : 2.0 / steps);
    }
    return table;
}

} // namespace

// clang-format off
const std::array<std::uint16_t, 16> kBitRateLayer1 = {
    0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0 };
// The same index means different rates in the two layers: index 8 is 128 kbit/s here and 256 in
// layer I.
const std::array<std::uint16_t, 16> kBitRateLayer2 = {
    0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0 };
// clang-format on

const std::array<std::uint16_t, 64> kFrameBodyLayer1 = FrameBodies(1);
const std::array<std::uint16_t, 64> kFrameBodyLayer2 = FrameBodies(2);

// Rows by sampling frequency (44.1, 48, 32 kHz, reserved), columns by bit-rate index 0..15. The
// choice follows the bit rate per channel; combinations refused by the header check hold 0.
// clang-format off
const std::array<std::uint8_t, 64> kAllocationChoiceMono = {
    0, 2, 2, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 3, 3, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// At 44.1 kHz index 6 is 96 kbit/s, 48 per channel, and so takes table 2 just as index 2 (48
// kbit/s) does for a single channel. A 0 can be a real choice of table a or a refused combination;
// the table alone doesn't tell them apart.
const std::array<std::uint8_t, 64> kAllocationChoiceStereo = {
    0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 3, 0, 3, 0, 0, 0, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

const std::array<std::uint8_t, kAllocationTables> kAllocationSubbands = { 27, 30, 8, 12 };

// clang-format off
const std::array<std::array<std::uint8_t, kSubbands>, kAllocationTables> kAllocationBits = { {
    // table a: subbands 0-10 four bits, 11-22 three, 23-26 two
    { 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 0, 0, 0, 0, 0 },
    // table b: as a, with subbands 27-29 of two bits
    { 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 0, 0 },
    // table c: subbands 0-1 four bits, 2-7 three
    { 4, 4, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    // table d: subbands 0-1 four bits, 2-11 three
    { 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
} };

// Entries past a table's subband limit merely repeat its last row; the layer II loops stop at the
// limit and don't reach them.
const std::array<std::array<std::uint8_t, kSubbands>, kAllocationTables> kAllocationRow = { {
    { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3 },
    { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3 },
    { 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 },
    { 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 },
} };

// Class indexes: 0 = 3 levels, 1 = 5, 2 = 7, 3 = 9, 4 = 15, 5 = 31, ... 16 = 65535.
const std::array<std::array<std::int8_t, 16>, 6> kAllocationClass = { {
    { -1, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 },  // a, b: subbands 0-2
    { -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16 },    // a, b: subbands 3-10
    { -1, 0, 1, 2, 3, 4, 5, 16, -1, -1, -1, -1, -1, -1, -1, -1 }, // a, b: subbands 11-22
    { -1, 0, 1, 16, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 }, // a, b: subbands 23-29
    { -1, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },   // c, d: subbands 0-1
    { -1, 0, 1, 3, 4, 5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1 }, // c, d: subbands 2-11
} };

// A grouped codeword must hold levels cubed: 27 fits 5 bits, 125 fits 7 and 729 fits 10. C is the
// power of two just above the level count divided by that count, as in 8/7. D moves the middle
// code to zero: with 7 levels code 3 gives (3 - 4) / 4 + 0.25 = 0.
const std::array<QuantClass, 17> kQuantClasses = { {
    { 3, 5, true, 1.33333333333f, 0.50000000000f },
    { 5, 7, true, 1.60000000000f, 0.50000000000f },
    { 7, 3, false, 1.14285714286f, 0.25000000000f },
    { 9, 10, true, 1.77777777777f, 0.50000000000f },
    { 15, 4, false, 1.06666666666f, 0.12500000000f },
    { 31, 5, false, 1.03225806452f, 0.06250000000f },
    { 63, 6, false, 1.01587301587f, 0.03125000000f },
    { 127, 7, false, 1.00787401575f, 0.01562500000f },
    { 255, 8, false, 1.00392156863f, 0.00781250000f },
    { 511, 9, false, 1.00195694716f, 0.00390625000f },
    { 1023, 10, false, 1.00097751711f, 0.00195312500f },
    { 2047, 11, false, 1.00048851979f, 0.00097656250f },
    { 4095, 12, false, 1.00024420024f, 0.00048828125f },
    { 8191, 13, false, 1.00012208522f, 0.00024414063f },
    { 16383, 14, false, 1.00006103888f, 0.00012207031f },
    { 32767, 15, false, 1.00003051851f, 0.00006103516f },
    { 65535, 16, false, 1.00001525902f, 0.00003051758f },
} };
// clang-format on

const std::array<float, 64> kScaleFactors = ScaleFactors();
const std::array<float, 16> kLayer1Factor = Layer1Factors(false);
// Must be used with the factor of the same allocation: for a = 2 the pair is 2/7 and -6/7, so code
// 6 becomes 6/7.
const std::array<float, 16> kLayer1Offset = Layer1Factors(true);

} // namespace video::audiotables
