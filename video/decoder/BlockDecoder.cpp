/*
 * Decodes 8 x 8 blocks from the bit stream straight into pixels without storing an array of
 * coefficients. As each code is read, its contribution is added to the accumulator for the parity
 * of its row and column, and a final butterfly step combines the accumulators into the output.
 * Codes that fit in 10 bits with their sign come from a small table, and the others from the full
 * lookup. SetScale must have chosen the table rows before coefficients are decoded.
 */
#include "video/decoder/BlockDecoder.h"

#include "video/bitstream/LocalBitReader.h"
#include "video/decoder/Butterflies.h"
#include "video/decoder/DecodedPicture.h"
#include "video/decoder/VlcTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace video {

namespace {

// Precomputes, for each zigzag index, the raster index, the parity class and the offset of the
// basis data. Raster 10 is row 1, column 2, so its parity is 1 * 2 + 0 = 2.
std::array<ZigZagPosition, 64> MakePositions()
{
    std::array<ZigZagPosition, 64> table {};
    for (int p = 0; p < 64; ++p) {
        const int raster = kZigZag[p];
        const int v = raster / 8, u = raster % 8;
        table[p] = ZigZagPosition { static_cast<std::uint8_t>(raster), static_cast<std::uint8_t>((v & 1) * 2 + (u & 1)),
            static_cast<std::uint16_t>(CoefficientTables::PairOffset(v, u)) };
    }
    return table;
}

// The short codes are read from the stream's first 10 bits: the table stays small in the cache.
constexpr int kShortCodeBits = 10;

std::array<ShortCode, 1 << kShortCodeBits> MakeShortCodes()
{
    std::array<ShortCode, 1 << kShortCodeBits> codes {};
    for (std::uint32_t index = 0; index < codes.size(); ++index) {
        // The lookup takes 16 bits, so the 10-bit index goes on top with zeros below. Entries
        // skipped in this loop keep length 0, which sends the decoder to the full lookup.
        const VlcLookup::Entry e = DctCoefficientLookup().Find(index << (16 - kShortCodeBits));
        if (e.length == 0 || e.value == kCoefficientEscape)
            continue;
        if (e.value == kCoefficientEndOfBlock) {
            // Step 0 marks the end of the block. It can't clash with a coefficient, whose step is
            // its run plus 1.
            codes[index] = ShortCode { 0, 0, e.length };
            continue;
        }
        if (e.length + 1 > kShortCodeBits)
            continue;
        const int magnitude = e.value & 0xFF;
        // The sign is the bit right after the code: a 4-bit code fills index bits 9 to 6, so the
        // sign is bit 5.
        const bool negative = (index >> (kShortCodeBits - 1 - e.length)) & 1;
        codes[index] = ShortCode { static_cast<std::int8_t>(negative ? -magnitude : magnitude),
            static_cast<std::uint8_t>((e.value >> 8) + 1), static_cast<std::uint8_t>(e.length + 1) };
    }
    return codes;
}

// Filled when the program starts. At fixed addresses, so that the coefficient loop reaches them
// without holding their addresses in registers.
const std::array<ZigZagPosition, 64> kPositions = MakePositions();
const std::array<ShortCode, 1 << kShortCodeBits> kShortCodes = MakeShortCodes();

// Reads the DC differential of `size` bits.
int DcDifferential(LocalBitReader& reader, int size)
{
    if (size == 0)
        return 0;
    const int bits = static_cast<int>(reader.Read(size));
    // A leading one bit means a positive value, a leading zero a negative one. With size 3, 100 to
    // 111 give 4 to 7, and 000 to 011 give -7 to -4.
    return bits & (1 << (size - 1)) ? bits : bits + 1 - (1 << size);
}

} // namespace

BlockDecoder::BlockDecoder(BitReader& reader, const CoefficientTables& tables)
    : reader_(reader)
    , tables_(tables)
    , coefficientCodes_(DctCoefficientLookup())
{
}

void BlockDecoder::SetScale(int scale)
{
    intraRow_ = tables_.IntraRow(scale);
    intraPremultiplied_ = tables_.IntraPremultiplied(scale);
    nonIntraPremultiplied_ = tables_.NonIntraPremultiplied(scale);
    nonIntraLevels_ = tables_.NonIntraLevels(scale);
}

void BlockDecoder::RewindZeros(BitReader& reader)
{
    // The temporary loads the reader's fields, rewinds, and stores them back when it is destroyed
    // at the end of the statement.
    LocalBitReader(reader).RewindZeros();
}

// Handles levels outside -4 to 4, which have no premultiplied data: it looks up the coefficient's
// value for the level and scales the basis by it. The non-intra table is offset by 256 because
// escaped levels reach down to -256.
template <bool Intra>
void BlockDecoder::AccumulateLarge(QuadrantAccumulators& __restrict acc, const ZigZagPosition& at, int level) const
{
    const int d
        = Intra ? CoefficientTables::IntraLevelValue(intraRow_[at.raster], level) : nonIntraLevels_[level + 256];
    std::int16_t values[16];
    CoefficientTables::ScalePair(tables_.Basis() + at.pair, d, values);
    acc.Add(at.parity, values);
}

// Adds coefficients until the end of block. The position argument is the zigzag index of the last
// coefficient already placed, or -1 for none. Answers false on an invalid code or a run past index
// 63; what was added before that stays in the accumulators.
template <bool Intra> bool BlockDecoder::DecodeCoefficients(QuadrantAccumulators& __restrict acc, int position)
{
    LocalBitReader reader(reader_);
    const VlcLookup& lookup = coefficientCodes_;
    const ZigZagPosition* positions = kPositions.data();
    // The layout of level 0: level L's lies L blocks from it.
    const std::int16_t* premultiplied
        = (Intra ? intraPremultiplied_ : nonIntraPremultiplied_) + 4 * CoefficientTables::kLevelBlock;
    const ShortCode* shortCodes = kShortCodes.data();
    for (;;) {
        const std::uint32_t bits = reader.Peek(16);
        const ShortCode code = shortCodes[bits >> (16 - kShortCodeBits)];
        if (code.length != 0) {
            reader.Consume(code.length);
            if (code.step == 0)
                return true;
            position += code.step;
            if (position > 63) {
                reader.RewindZeros();
                return false;
            }
            const ZigZagPosition& at = positions[position];
            // Levels -4 to 4 select blocks 0 to 8 of the premultiplied data. The cast keeps the
            // product signed for negative levels.
            if (code.level >= -4 && code.level <= 4)
                acc.Add(
                    at.parity, premultiplied + code.level * static_cast<int>(CoefficientTables::kLevelBlock) + at.pair);
            else
                AccumulateLarge<Intra>(acc, at, code.level);
            continue;
        }
        const VlcLookup::Entry e = lookup.Find(bits);
        // The invalid code was only peeked at, so the rewind gives back zero bits that came before
        // it.
        if (e.length == 0) {
            reader.RewindZeros();
            return false;
        }
        if (e.value == kCoefficientEndOfBlock) {
            reader.Consume(e.length);
            return true;
        }
        int run, level;
        if (e.value == kCoefficientEscape) {
            reader.Consume(e.length);
            run = static_cast<int>(reader.Read(6));
            // One byte holds levels -127 to 127 except 0. A byte of 0 or 128 announces a second
            // byte for larger magnitudes: 0 then 200 gives 200, and 128 then 127 gives 127 - 256 =
            // -129.
            const int b = static_cast<int>(reader.Read(8));
            if (b == 0)
                level = static_cast<int>(reader.Read(8));
            else if (b == 128)
                level = static_cast<int>(reader.Read(8)) - 256;
            else
                level = static_cast<std::int8_t>(b);
        } else {
            run = e.value >> 8;
            level = e.value & 0xFF;
            // The sign bit follows the code: among the bits already peeked unless the code takes all 16.
            bool negative;
            if (e.length < 16) {
                // For a 12-bit code, the sign is bit 3 of the 16 peeked bits.
                negative = (bits >> (15 - e.length)) & 1;
                reader.Consume(e.length + 1);
            } else {
                negative = reader.Peek(e.length + 1) & 1;
                reader.Skip(e.length + 1);
            }
            if (negative)
                level = -level;
        }
        position += run + 1;
        if (position > 63) {
            reader.RewindZeros();
            return false;
        }
        const ZigZagPosition& at = positions[position];
        if (level >= -4 && level <= 4)
            acc.Add(at.parity, premultiplied + level * static_cast<int>(CoefficientTables::kLevelBlock) + at.pair);
        else
            AccumulateLarge<Intra>(acc, at, level);
    }
}

void BlockDecoder::DecodeIntraBlock(std::uint8_t* dst, const VlcLookup& dcTable, int& predictor)
{
    {
        // The inner scope ends this local reader, storing its position back before
        // DecodeCoefficients opens its own on the same BitReader.
        LocalBitReader reader(reader_);
        const VlcLookup::Entry size = dcTable.Find(reader.Peek(dcTable.MaxLength()));
        // Without a valid size code, both the predictor and the output block stay as they were.
        if (size.length == 0) {
            reader.RewindZeros();
            return;
        }
        reader.Consume(size.length);
        // The predictor holds the DC value times 8 and carries over to the caller's next block.
        predictor += 8 * DcDifferential(reader, size.value);
        // An end of block right after the DC value means a flat block, so the transform is
        // skipped. A predictor of 1024 gives (1024 + 4) >> 3 = 128 for all 64 pixels.
        if (reader.Peek(2) == 0b10) {
            reader.Consume(2);
            const std::uint8_t flat = static_cast<std::uint8_t>(std::clamp((predictor + 4) >> 3, 0, 255));
            for (int y = 0; y < 8; ++y)
                std::memset(dst + y * DecodedPicture::kStride, flat, 8);
            return;
        }
    }
    QuadrantAccumulators acc;
    // The (0, 0) basis is 8,192 throughout, so every value is 8,192 x predictor / 1,024, that is
    // exactly 8 x predictor (written so, as damaged streams can drive the predictor far out).
    std::int16_t dc[16];
    std::fill(std::begin(dc), std::end(dc), static_cast<std::int16_t>(8 * predictor));
    acc.Add(0, dc);
    // The result is ignored: after a damaged code, the block is still built from the DC value and
    // the coefficients read so far.
    DecodeCoefficients<true>(acc, 0);
    if (mmx_)
        IntraButterfliesMMX(dst, acc);
    else
        ReconstructIntra(dst, acc);
}

void BlockDecoder::DecodeNonIntraBlock(std::uint8_t* dst)
{
    QuadrantAccumulators acc;
    int position;
    // Only the first coefficient has this short form; later on, the bits 10 mean end of block, so
    // it can't go through DecodeCoefficients.
    if (reader_.Peek(1)) {
        // The first coefficient reads "1 s" as run 0, level 1.
        reader_.Consume(1);
        const ZigZagPosition& first = kPositions[0];
        // Block 4 is level 0, so a set sign bit picks block 3 for level -1 and a clear one picks
        // block 5 for level 1.
        acc.Add(first.parity,
            nonIntraPremultiplied_ + (reader_.Read(1) ? 3 : 5) * CoefficientTables::kLevelBlock + first.pair);
        position = 0;
    } else {
        // A first code with run 0 then lands on index 0.
        position = -1;
    }
    // Unlike the intra case, a damaged block leaves dst untouched.
    if (!DecodeCoefficients<false>(acc, position))
        return;
    if (mmx_)
        NonIntraButterfliesMMX(dst, acc);
    else
        ReconstructNonIntra(dst, acc);
}

} // namespace video
