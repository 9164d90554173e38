#include "video/decoder/SliceDecoder.h"

#include "video/decoder/MacroblockPrediction.h"
#include "video/decoder/VlcTables.h"

#include <cstdlib>

namespace video {

namespace {

using Mb = DecodedPicture;

constexpr std::size_t kLumaBlockOffsets[4] = { 0, 8, 8 * Mb::kStride, 8 * Mb::kStride + 8 };

// A macroblock type code: its first bits (of six peeked) and the type flags it stands for.
struct TypeCode {
    std::uint32_t prefix;
    int length;
    std::int32_t type;
};

constexpr TypeCode kTypesP[] = {
    { 0b1, 1, 0x0A },
    { 0b01, 2, 0x08 },
    { 0b001, 3, 0x02 },
    { 0b00011, 5, 0x04 },
    { 0b00010, 5, 0x1A },
    { 0b00001, 5, 0x18 },
    { 0b000001, 6, 0x14 },
};

constexpr TypeCode kTypesB[] = {
    { 0b10, 2, 0x03 },
    { 0b11, 2, 0x0B },
    { 0b010, 3, 0x01 },
    { 0b011, 3, 0x09 },
    { 0b0010, 4, 0x02 },
    { 0b0011, 4, 0x0A },
    { 0b00011, 5, 0x04 },
    { 0b00010, 5, 0x1B },
    { 0b000011, 6, 0x1A },
    { 0b000010, 6, 0x19 },
    { 0b000001, 6, 0x14 },
};

// Reads a P or B macroblock type; false for the invalid code 000000.
template <std::size_t N> bool ReadType(BitReader& reader, const TypeCode (&codes)[N], std::int32_t& type)
{
    // No code is the beginning of another, so the table order does not matter. In a P slice the
    // bits 000101 shifted right by one give 00010, so type 0x1A is taken and five bits are
    // consumed.
    const std::uint32_t bits = reader.Peek(6);
    for (const TypeCode& code : codes) {
        if (bits >> (6 - code.length) == code.prefix) {
            reader.Skip(code.length);
            type = code.type;
            return true;
        }
    }
    return false;
}

// Predictors stay in the units of the stream; only the vector used for prediction is doubled when
// those units are whole pixels, so 3 becomes 6 half pixels.
int HalfPels(int value, const VectorRange& range)
{
    return range.fullPel ? value * 2 : value;
}

} // namespace

// Sums codes until one ends the increment: stuffing adds nothing, an escape adds 33, and any other
// code adds its value, so one escape and the code for 5 give 38. False means that the next bits
// match no code.
bool SliceDecoder::ReadIncrement(int& increment)
{
    BitReader& r = s_.reader;
    increment = 0;
    for (;;) {
        if (r.Peek(1)) {
            r.Skip(1);
            increment += 1;
            return true;
        }
        const VlcLookup::Entry e = AddressIncrementLookup().Find(r.Peek(11));
        if (e.length == 0)
            return false;
        r.Skip(e.length);
        if (e.value == kIncrementStuffing)
            continue;
        if (e.value == kIncrementEscape) {
            increment += 33;
            // Past the last macroblock further escapes change nothing; stop counting them.
            if (increment > DecodedPicture::kMaxMacroblocks)
                return true;
            continue;
        }
        increment += e.value;
        return true;
    }
}

// Moves address to the next coded macroblock: from address 10 an increment of 4 fills 11 to 13 and
// stops at 14. The first increment of a slice only sets the position and fills nothing. status is
// written only when the answer is false.
bool SliceDecoder::Advance(int increment, std::uint32_t& status)
{
    const int skipped = increment - 1;
    const bool first = s_.firstMacroblock;
    s_.firstMacroblock = false;
    // Tested before the filling, so that the skip methods index the offset tables only below
    // mbCount.
    if (s_.address + increment >= s_.mbCount) {
        s_.address = s_.mbCount;
        status = kStatusSliceAtEnd;
        return false;
    }
    if (skipped > 0 && !first) {
        const bool ok = s_.codingType == DecoderState::kTypeP ? SkipMacroblocks(skipped) : PredictSkippedB(skipped);
        if (!ok) {
            status = ErrorExit();
            return false;
        }
    }
    s_.address += increment;
    return true;
}

bool SliceDecoder::SkipMacroblocks(int count)
{
    DecodedPicture* target = s_.decodeTarget;
    const DecodedPicture* reference = s_.previous;
    if (!reference)
        return false;
    for (int i = 1; i <= count; ++i) {
        const int a = s_.address + i;
        const PredictionSource still { reference, 0, 0 };
        if (!PredictMacroblock(*target, s_.lumaOffset[a], s_.chromaOffset[a], &still, nullptr, false, s_.mmx))
            return false;
        target->types[a] = Mb::kMbForward | Mb::kMbSkipped;
        target->forwardX[a] = target->forwardY[a] = 0;
    }
    // A skip breaks both prediction chains: the next coded vector counts from zero and the next
    // intra DC from 1024.
    s_.vectorPredictor[0] = s_.vectorPredictor[1] = 0;
    s_.dcPredictor = { 1024, 1024, 1024 };
    return true;
}

// Repeats the direction and vectors of the last coded B macroblock. These are already in half
// pixels, and unlike a skip in a P picture this leaves the vector predictors as they are.
bool SliceDecoder::PredictSkippedB(int count)
{
    DecodedPicture* target = s_.decodeTarget;
    const bool useForward = s_.previousBType & Mb::kMbForward;
    const bool useBackward = s_.previousBType & Mb::kMbBackward;
    if ((useForward && !s_.previous) || (useBackward && !s_.newest))
        return false;
    const PredictionSource forward { s_.previous, s_.previousBVectors[0], s_.previousBVectors[1] };
    const PredictionSource backward { s_.newest, s_.previousBVectors[2], s_.previousBVectors[3] };
    const bool wholeOnly = s_.options & DecoderState::kWholePelAverage;
    for (int i = 1; i <= count; ++i) {
        const int a = s_.address + i;
        // After an intra macroblock there is no direction to repeat: the buffer keeps its contents.
        if ((useForward || useBackward)
            && !PredictMacroblock(*target, s_.lumaOffset[a], s_.chromaOffset[a], useForward ? &forward : nullptr,
                useBackward ? &backward : nullptr, wholeOnly, s_.mmx))
            return false;
        target->types[a] = s_.previousBType | Mb::kMbSkipped;
        target->forwardX[a] = forward.x;
        target->forwardY[a] = forward.y;
        target->backwardX[a] = backward.x;
        target->backwardY[a] = backward.y;
    }
    return true;
}

bool SliceDecoder::ReadQuantiser()
{
    const int scale = static_cast<int>(s_.reader.Read(5));
    if (scale == 0)
        return false;
    s_.quantScale = scale;
    blocks_.SetScale(scale);
    return true;
}

// Reads one vector component as a difference to predictor, which stays unchanged on failure. The
// code gives a coarse step and rSize further bits refine it.
bool SliceDecoder::ReadVector(const VectorRange& range, int& predictor)
{
    BitReader& r = s_.reader;
    const VlcLookup::Entry e = MotionCodeLookup().Find(r.Peek(10));
    if (e.length == 0)
        return false;
    r.Skip(e.length);
    int code = e.value;
    if (code == 0)
        return true;
    if (r.Read(1))
        code = -code;
    int little = code;
    if (range.rSize > 0) {
        const int residual = static_cast<int>(r.Read(range.rSize));
        // The residual pulls the coarse step toward zero: with f 4, code 3 and residual 1 the
        // difference is 12 - (4 - 1 - 1) = 10, and code -3 gives -10.
        little = code * range.f;
        little += code > 0 ? -(range.f - 1 - residual) : range.f - 1 - residual;
    }
    int value = predictor + little;
    // Sums wrap instead of saturating, so a small code can cross the end of the range: with f 1
    // and upper 15, predictor 14 plus 3 is 17 and becomes -15.
    if (value > range.upper)
        value -= 32 * range.f;
    else if (value < range.lower)
        value += 32 * range.f;
    predictor = value;
    return true;
}

bool SliceDecoder::ReadPattern(int& pattern)
{
    const VlcLookup::Entry e = CodedBlockPatternLookup().Find(s_.reader.Peek(9));
    if (e.length == 0)
        return false;
    s_.reader.Skip(e.length);
    pattern = e.value;
    return true;
}

// The four luminance blocks share one DC predictor while Cb and Cr have their own, and the blocks
// must be read in this order.
void SliceDecoder::DecodeIntraMacroblock()
{
    const int a = s_.address;
    std::uint8_t* data = s_.decodeTarget->Data();
    std::uint8_t* luma = data + s_.lumaOffset[a];
    for (const std::size_t offset : kLumaBlockOffsets)
        blocks_.DecodeIntraBlock(luma + offset, DcSizeLuminanceLookup(), s_.dcPredictor[0]);
    std::uint8_t* cb = data + s_.chromaOffset[a];
    blocks_.DecodeIntraBlock(cb, DcSizeChrominanceLookup(), s_.dcPredictor[1]);
    blocks_.DecodeIntraBlock(cb + Mb::kChromaHalf, DcSizeChrominanceLookup(), s_.dcPredictor[2]);
    s_.lastIntraAddress = a;
}

// Bits 5 down to 2 stand for the luminance blocks, bit 1 for Cb and bit 0 for Cr. Pattern 0x24
// decodes the first and fourth luminance blocks and no chroma.
void SliceDecoder::DecodePatternBlocks(int pattern)
{
    const int a = s_.address;
    std::uint8_t* data = s_.decodeTarget->Data();
    std::uint8_t* luma = data + s_.lumaOffset[a];
    for (int i = 0; i < 4; ++i) {
        if (pattern & (0x20 >> i))
            blocks_.DecodeNonIntraBlock(luma + kLumaBlockOffsets[i]);
    }
    std::uint8_t* cb = data + s_.chromaOffset[a];
    if (pattern & 0x02)
        blocks_.DecodeNonIntraBlock(cb);
    if (pattern & 0x01)
        blocks_.DecodeNonIntraBlock(cb + Mb::kChromaHalf);
}

// The way out of a P or B slice other than kStatusSliceAtEnd, taken also when the slice simply has
// no further macroblock. address ends one below the macroblock reached.
std::uint32_t SliceDecoder::ErrorExit()
{
    BlockDecoder::RewindZeros(s_.reader);
    s_.address -= 1;
    return kStatusBadData;
}

// The loop has no other result than kStatusBadData, which therefore also ends a slice whose
// macroblocks were all decoded.
std::uint32_t SliceDecoder::DecodeIntraSlice()
{
    BitReader& r = s_.reader;
    for (;;) {
        int increment;
        if (!ReadIncrement(increment))
            return kStatusBadData;
        s_.firstMacroblock = false;
        s_.address += increment;
        if (s_.address >= s_.mbCount)
            return kStatusBadData;
        std::int32_t type = Mb::kMbIntra;
        if (!r.Read(1)) {
            r.Skip(1);
            type |= Mb::kMbQuant;
            if (!ReadQuantiser())
                return kStatusBadData;
        }
        s_.decodeTarget->types[s_.address] = type;
        DecodeIntraMacroblock();
    }
}

std::uint32_t SliceDecoder::DecodePredictedSlice()
{
    return DecodeInterSlice(false);
}

std::uint32_t SliceDecoder::DecodeBidirectionalSlice()
{
    return DecodeInterSlice(true);
}

// Without the forward flag the macroblock is still predicted, with a zero vector, and the
// predictors restart from zero.
bool SliceDecoder::PredictP(std::int32_t type)
{
    DecodedPicture* target = s_.decodeTarget;
    const int a = s_.address;
    if (type & Mb::kMbForward) {
        if (!ReadVector(s_.forward, s_.vectorPredictor[0]) || !ReadVector(s_.forward, s_.vectorPredictor[1]))
            return false;
    } else {
        s_.vectorPredictor[0] = s_.vectorPredictor[1] = 0;
    }
    const PredictionSource source { s_.previous, HalfPels(s_.vectorPredictor[0], s_.forward),
        HalfPels(s_.vectorPredictor[1], s_.forward) };
    target->forwardX[a] = source.x;
    target->forwardY[a] = source.y;
    return source.reference
        && PredictMacroblock(*target, s_.lumaOffset[a], s_.chromaOffset[a], &source, nullptr, false, s_.mmx);
}

// A direction that is absent keeps its predictors, so a later macroblock using it builds on its
// last vector.
bool SliceDecoder::PredictB(std::int32_t type)
{
    DecodedPicture* target = s_.decodeTarget;
    const int a = s_.address;
    const bool useForward = type & Mb::kMbForward;
    const bool useBackward = type & Mb::kMbBackward;
    if (useForward
        && (!ReadVector(s_.forward, s_.vectorPredictor[0]) || !ReadVector(s_.forward, s_.vectorPredictor[1])))
        return false;
    if (useBackward
        && (!ReadVector(s_.backward, s_.vectorPredictor[2]) || !ReadVector(s_.backward, s_.vectorPredictor[3])))
        return false;
    // Kept for PredictSkippedB, which repeats them for the macroblocks that the next increment
    // passes over.
    s_.previousBType = type & (Mb::kMbForward | Mb::kMbBackward);
    s_.previousBVectors = { HalfPels(s_.vectorPredictor[0], s_.forward), HalfPels(s_.vectorPredictor[1], s_.forward),
        HalfPels(s_.vectorPredictor[2], s_.backward), HalfPels(s_.vectorPredictor[3], s_.backward) };
    const PredictionSource forward { s_.previous, s_.previousBVectors[0], s_.previousBVectors[1] };
    const PredictionSource backward { s_.newest, s_.previousBVectors[2], s_.previousBVectors[3] };
    target->forwardX[a] = forward.x;
    target->forwardY[a] = forward.y;
    target->backwardX[a] = backward.x;
    target->backwardY[a] = backward.y;
    if ((useForward && !forward.reference) || (useBackward && !backward.reference))
        return false;
    return PredictMacroblock(*target, s_.lumaOffset[a], s_.chromaOffset[a], useForward ? &forward : nullptr,
        useBackward ? &backward : nullptr, s_.options & DecoderState::kWholePelAverage, s_.mmx);
}

std::uint32_t SliceDecoder::DecodeInterSlice(bool bidirectional)
{
    for (;;) {
        int increment;
        if (!ReadIncrement(increment))
            return ErrorExit();
        std::uint32_t status;
        if (!Advance(increment, status))
            return status;
        const int a = s_.address;
        std::int32_t type;
        const bool typeRead = bidirectional ? ReadType(s_.reader, kTypesB, type) : ReadType(s_.reader, kTypesP, type);
        if (!typeRead || ((type & Mb::kMbQuant) && !ReadQuantiser()))
            return ErrorExit();
        s_.decodeTarget->types[a] = type;
        if (type & Mb::kMbIntra) {
            // The DC predictors carry on only from an intra macroblock directly before this one.
            if (s_.lastIntraAddress + 1 != a)
                s_.dcPredictor = { 1024, 1024, 1024 };
            s_.vectorPredictor = {};
            s_.previousBType = 0;
            s_.previousBVectors = {};
            s_.decodeTarget->forwardX[a] = s_.decodeTarget->forwardY[a] = 0;
            DecodeIntraMacroblock();
            continue;
        }
        if (!(bidirectional ? PredictB(type) : PredictP(type)))
            return ErrorExit();
        int pattern = 0;
        if ((type & Mb::kMbPattern) && !ReadPattern(pattern))
            return ErrorExit();
        // Pattern 0 decodes no block, so the prediction already in the target is the result.
        DecodePatternBlocks(pattern);
    }
}

} // namespace video
