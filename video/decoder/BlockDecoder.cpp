#include "video/decoder/BlockDecoder.h"

#include "video/decoder/Butterflies.h"
#include "video/decoder/DecodedPicture.h"
#include "video/decoder/VlcTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace video {

namespace {

const std::array<ZigZagPosition, 64>& Positions()
{
    static const std::array<ZigZagPosition, 64> positions = [] {
        std::array<ZigZagPosition, 64> table {};
        for (int p = 0; p < 64; ++p) {
            const int raster = kZigZag[p];
            const int v = raster / 8, u = raster % 8;
            table[p]
                = ZigZagPosition { static_cast<std::uint8_t>(raster), static_cast<std::uint8_t>((v & 1) * 2 + (u & 1)),
                      static_cast<std::uint16_t>(CoefficientTables::PairOffset(v, u)) };
        }
        return table;
    }();
    return positions;
}

// Reads the DC differential of `size` bits.
int DcDifferential(BitReader& reader, int size)
{
    if (size == 0)
        return 0;
    const int bits = static_cast<int>(reader.Read(size));
    return bits & (1 << (size - 1)) ? bits : bits + 1 - (1 << size);
}

} // namespace

void BlockDecoder::SetScale(int scale)
{
    intraRow_ = tables_.IntraRow(scale);
    intraPremultiplied_ = tables_.IntraPremultiplied(scale);
    nonIntraPremultiplied_ = tables_.NonIntraPremultiplied(scale);
    nonIntraLevels_ = tables_.NonIntraLevels(scale);
}

void BlockDecoder::RewindZeros(BitReader& reader)
{
    while (reader.bitIndex < 31 && !((reader.window >> (reader.bitIndex + 1)) & 1))
        ++reader.bitIndex;
}

void BlockDecoder::Accumulate(QuadrantAccumulators& acc, const ZigZagPosition& at, int level, bool intra) const
{
    if (level >= -4 && level <= 4) {
        const std::int16_t* premultiplied = intra ? intraPremultiplied_ : nonIntraPremultiplied_;
        acc.Add(at.parity, premultiplied + (level + 4) * CoefficientTables::kLevelBlock + at.pair);
        return;
    }
    const int d
        = intra ? CoefficientTables::IntraLevelValue(intraRow_[at.raster], level) : nonIntraLevels_[level + 256];
    std::int16_t values[16];
    CoefficientTables::ScalePair(tables_.Basis() + at.pair, d, values);
    acc.Add(at.parity, values);
}

bool BlockDecoder::DecodeCoefficients(QuadrantAccumulators& acc, int position, bool intra)
{
    const VlcLookup& lookup = DctCoefficientLookup();
    const std::array<ZigZagPosition, 64>& positions = Positions();
    for (;;) {
        const std::uint32_t bits = reader_.Peek(16);
        const VlcLookup::Entry e = lookup.Find(bits);
        if (e.length == 0) {
            RewindZeros(reader_);
            return false;
        }
        if (e.value == kCoefficientEndOfBlock) {
            reader_.Skip(e.length);
            return true;
        }
        int run, level;
        if (e.value == kCoefficientEscape) {
            reader_.Skip(e.length);
            run = static_cast<int>(reader_.Read(6));
            const int b = static_cast<int>(reader_.Read(8));
            if (b == 0)
                level = static_cast<int>(reader_.Read(8));
            else if (b == 128)
                level = static_cast<int>(reader_.Read(8)) - 256;
            else
                level = static_cast<std::int8_t>(b);
        } else {
            run = e.value >> 8;
            level = e.value & 0xFF;
            // The sign bit follows the code: among the bits already peeked unless the code takes all 16.
            const bool negative = e.length < 16 ? (bits >> (15 - e.length)) & 1 : (reader_.Peek(e.length + 1) & 1);
            reader_.Skip(e.length + 1);
            if (negative)
                level = -level;
        }
        position += run + 1;
        if (position > 63) {
            RewindZeros(reader_);
            return false;
        }
        Accumulate(acc, positions[position], level, intra);
    }
}

void BlockDecoder::DecodeIntraBlock(std::uint8_t* dst, const VlcLookup& dcTable, int& predictor)
{
    const VlcLookup::Entry size = dcTable.Find(reader_.Peek(dcTable.MaxLength()));
    if (size.length == 0) {
        RewindZeros(reader_);
        return;
    }
    reader_.Skip(size.length);
    predictor += 8 * DcDifferential(reader_, size.value);
    if (reader_.Peek(2) == 0b10) {
        reader_.Skip(2);
        const std::uint8_t flat = static_cast<std::uint8_t>(std::clamp((predictor + 4) >> 3, 0, 255));
        for (int y = 0; y < 8; ++y)
            std::memset(dst + y * DecodedPicture::kStride, flat, 8);
        return;
    }
    QuadrantAccumulators acc;
    // The (0, 0) basis is 8,192 throughout, so every value is 8,192 x predictor / 1,024, that is
    // exactly 8 x predictor (written so, as damaged streams can drive the predictor far out).
    std::int16_t dc[16];
    std::fill(std::begin(dc), std::end(dc), static_cast<std::int16_t>(8 * predictor));
    acc.Add(0, dc);
    DecodeCoefficients(acc, 0, true);
    if (mmx_)
        IntraButterfliesMMX(dst, acc);
    else
        ReconstructIntra(dst, acc);
}

void BlockDecoder::DecodeNonIntraBlock(std::uint8_t* dst)
{
    QuadrantAccumulators acc;
    int position;
    if (reader_.Peek(1)) {
        // The first coefficient reads "1 s" as run 0, level 1.
        reader_.Skip(1);
        Accumulate(acc, Positions()[0], reader_.Read(1) ? -1 : 1, false);
        position = 0;
    } else {
        position = -1;
    }
    if (!DecodeCoefficients(acc, position, false))
        return;
    if (mmx_)
        NonIntraButterfliesMMX(dst, acc);
    else
        ReconstructNonIntra(dst, acc);
}

} // namespace video
