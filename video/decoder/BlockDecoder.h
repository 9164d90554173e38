#pragma once

#include "video/bitstream/BitReader.h"
#include "video/decoder/CoefficientTables.h"
#include "video/decoder/QuadrantAccumulators.h"
#include "video/decoder/VlcLookup.h"

#include <cstdint>

namespace video {

// Per zigzag position: the raster position, the parity class and the offset of the frequency
// pair's 16 basis values.
struct ZigZagPosition {
    std::uint8_t raster;
    std::uint8_t parity;
    std::uint16_t pair;
};

// A coefficient code of up to 8 bits with its sign bit, or the end of block, found in one lookup
// of the stream's next bits: the signed level, the step to its zigzag position (run + 1; 0 for the
// end of block) and the bits it takes. Longer codes and the escape have length 0 and go through the
// full lookup.
struct ShortCode {
    std::int8_t level;
    std::uint8_t step;
    std::uint8_t length;
};

// Decodes the coefficients of one block, dequantises them into QuadrantAccumulators and writes
// the block's pixels. A bad code or a run past the last position ends only the block: the bits
// are rewound to the last one bit and the slice goes on from there.
class BlockDecoder {
public:
    BlockDecoder(BitReader& reader, const CoefficientTables& tables);

    // Selects the dequantisation rows and premultiplied bases of a quantiser scale (1-31).
    void SetScale(int scale);
    void SetMmx(bool mmx) { mmx_ = mmx; }

    // Decodes an intra block: its DC through dcTable into predictor (8 x the DC value), then its
    // AC coefficients; writes the 64 pixels at dst.
    void DecodeIntraBlock(std::uint8_t* dst, const VlcLookup& dcTable, int& predictor);
    // Decodes a non-intra block and adds its residual to the prediction at dst.
    void DecodeNonIntraBlock(std::uint8_t* dst);

    // After an invalid code: makes the zero bits just read unread again, back to the last one bit.
    static void RewindZeros(BitReader& reader);

private:
    // Reads the AC coefficients after position `position` into acc; false when a bad code or a
    // run past position 63 ended the block. The reader's fields are held in locals meanwhile
    // (LocalBitReader); acc is restrict, so that its vector stores need not be ordered with them.
    template <bool Intra> bool DecodeCoefficients(QuadrantAccumulators& __restrict acc, int position);
    // Adds a coefficient whose level lies outside the premultiplied range -4..4.
    template <bool Intra>
    void AccumulateLarge(QuadrantAccumulators& __restrict acc, const ZigZagPosition& at, int level) const;

    BitReader& reader_;
    const CoefficientTables& tables_;
    const VlcLookup& coefficientCodes_;
    const std::int16_t* intraRow_ = nullptr;
    const std::int16_t* intraPremultiplied_ = nullptr;
    const std::int16_t* nonIntraPremultiplied_ = nullptr;
    const std::int16_t* nonIntraLevels_ = nullptr;
    bool mmx_ = true;
};

} // namespace video
