/*
 * Turns the vectors of a macroblock into source positions and writes the predicted luminance, Cb
 * and Cr blocks into the target. Place converts one direction to byte offsets and half-pixel kinds
 * and checks them; PredictMacroblock places every given direction before it writes, so a failure
 * leaves the target unchanged. The caller must pass at least one direction, and its reference must
 * not be null.
 */
#include "video/decoder/MacroblockPrediction.h"

#include "video/decoder/MotionKernels.h"

namespace video {

namespace {

constexpr std::ptrdiff_t kSignedStride = DecodedPicture::kStride;

// Where one direction reads: byte offsets of the luminance and Cb source blocks and their kinds.
struct SourcePlace {
    std::ptrdiff_t luma;
    HalfKind lumaKind;
    std::ptrdiff_t chroma;
    HalfKind chromaKind;
};

HalfKind Kind(int halfX, int halfY)
{
    return static_cast<HalfKind>(halfX | halfY << 1);
}

bool Place(const PredictionSource& source, std::size_t luma, std::size_t chroma, SourcePlace& place)
{
    // The shift rounds down and the lowest bit is the half step, which also holds for negative
    // vectors: x = -3 gives whole part -2 and half 1, that is -1.5 pixels.
    place.luma = static_cast<std::ptrdiff_t>(luma) + (source.y >> 1) * kSignedStride + (source.x >> 1);
    place.lumaKind = Kind(source.x & 1, source.y & 1);
    // Chroma vectors are the luminance vectors halved toward zero, then split the same way.
    const int cx = source.x / 2, cy = source.y / 2;
    // For x = -3, cx is -1, so the block starts at -1 with a half step, which is -0.5 chroma
    // pixels.
    place.chroma = static_cast<std::ptrdiff_t>(chroma) + (cy >> 1) * kSignedStride + (cx >> 1);
    place.chromaKind = Kind(cx & 1, cy & 1);

    const auto chromaBase = static_cast<std::ptrdiff_t>(source.reference->chromaBase);
    if (place.luma < static_cast<std::ptrdiff_t>(DecodedPicture::kDataAt)
        || place.luma + 15 * kSignedStride > chromaBase)
        return false;
    // The chroma position is not implied by the luminance check: keep every sample that the Cr
    // block reads, interpolation included, inside the buffer.
    const std::ptrdiff_t lastCr = place.chroma + static_cast<std::ptrdiff_t>(DecodedPicture::kChromaHalf)
        + (7 + (cy & 1)) * kSignedStride + 7 + (cx & 1);
    return place.chroma >= static_cast<std::ptrdiff_t>(DecodedPicture::kDataAt)
        && lastCr < static_cast<std::ptrdiff_t>(DecodedPicture::kBytes);
}

} // namespace

bool PredictMacroblock(DecodedPicture& target, std::size_t luma, std::size_t chroma, const PredictionSource* forward,
    const PredictionSource* backward, bool wholeOnly, bool mmx)
{
    SourcePlace f {}, b {};
    if (forward && !Place(*forward, luma, chroma, f))
        return false;
    if (backward && !Place(*backward, luma, chroma, b))
        return false;
    std::uint8_t* out = target.Data();
    const std::size_t cr = DecodedPicture::kChromaHalf;
    if (forward && backward) {
        // Set after Place, so the whole-pixel positions stay and only the averaging with a
        // neighbour is dropped.
        if (wholeOnly)
            f.lumaKind = f.chromaKind = b.lumaKind = b.chromaKind = HalfKind::Whole;
        const std::uint8_t* fs = forward->reference->Data();
        const std::uint8_t* bs = backward->reference->Data();
        McAverage(out + luma, fs + f.luma, f.lumaKind, bs + b.luma, b.lumaKind, 16, mmx);
        McAverage(out + chroma, fs + f.chroma, f.chromaKind, bs + b.chroma, b.chromaKind, 8, mmx);
        // Cr lies kChromaHalf bytes after Cb in both pictures, so one chroma position and kind
        // serve both.
        McAverage(out + chroma + cr, fs + f.chroma + cr, f.chromaKind, bs + b.chroma + cr, b.chromaKind, 8, mmx);
        return true;
    }
    const PredictionSource& one = forward ? *forward : *backward;
    const SourcePlace& p = forward ? f : b;
    const std::uint8_t* src = one.reference->Data();
    McPredict(out + luma, src + p.luma, p.lumaKind, 16, mmx);
    McPredict(out + chroma, src + p.chroma, p.chromaKind, 8, mmx);
    McPredict(out + chroma + cr, src + p.chroma + cr, p.chromaKind, 8, mmx);
    return true;
}

} // namespace video
