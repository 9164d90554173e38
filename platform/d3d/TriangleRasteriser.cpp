/*
 * Fills one triangle into a 16-bit or 8-bit target, with optional depth test, texture, colour
 * steps, specular colour and blending. RasteriseTriangle snaps the corners to sixteenths, makes a
 * plane of each attribute, chooses one DrawSpan variant for the whole triangle and walks two
 * integer edges down the rows. For each row that has pixels it evaluates the planes at the first
 * one and turns them into starts and steps, which DrawSpan advances in segments of up to 16
 * pixels. BoundedSpan keeps colours and depth in range beforehand, so the pixel loops can shift
 * and pack them without clamping.
 */
#include "platform/d3d/TriangleRasteriser.h"

#include "platform/d3d/FilteredRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace platform {

namespace {

using Format = RasterTexture::Format;
using Target = RasterSetup::Target;
enum class Tex { None, Nearest, Linear };

// A fixed-point step. The step after a span's last pixel may leave the value's range: it wraps as
// two's complement, without the overflow being undefined, and the value is not read again.
constexpr std::int32_t WrappingAdd(std::int32_t value, std::int32_t step)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

// `times` fixed-point steps at once, wrapping like WrappingAdd.
constexpr std::int32_t WrappingAdvance(std::int32_t value, std::int32_t step, std::int32_t times)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step) * static_cast<std::uint32_t>(times));
}

constexpr float kSubpixels = 16.0f; // corners snap to 1/16 pixel
constexpr std::int32_t kSegment = 16; // perspective divide every 16 pixels
constexpr float kDepthScale = 65535.0f;
constexpr float kDepthFixed = 32768.0f; // depth carried as 16.15 fixed point
// Just under 2^31, so depth fits a signed 32-bit value and a shift by 15 gives at most 65535.
constexpr std::int64_t kDepthMax = std::int64_t { 65535 } << 15;
constexpr float kColourFixed = 65536.0f; // colours 0..255 as 8.16
// 255 with a full fraction, so that a channel at its limit still shifts down to 255.
constexpr std::int64_t kColourMax = (std::int64_t { 255 } << 16) | 0xFFFF;
constexpr float kTexelLimit = 32767.0f;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Integer division rounds toward zero, so a negative quotient with a remainder goes one lower:
    // -1 / 16 gives -1 here. The divisor must be positive.
    std::int64_t q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// The first column at or right of an edge on each row: ceil(x / 16) of the edge's exact
// 1/16-pixel position, walked with integers only so that two triangles sharing the edge agree.
struct Edge {
    // The column for the current row; remainder stays in [0, denominator) between steps.
    std::int32_t x = 0;
    std::int32_t stepQuotient = 0;
    std::int64_t remainder = 0;
    std::int64_t stepRemainder = 0;
    std::int64_t denominator = 1;

    void Init(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, std::int32_t row)
    {
        // An edge from (0, 0) to (8, 16) in sixteenths has denominator 256. Row 0 gives x = 0 with
        // remainder 255, and each step adds 128: row 1 reaches 383, carries, and gives x = 1, the
        // ceiling of half a pixel.
        const std::int64_t dx = xb - xa;
        const std::int64_t dy = yb - ya; // > 0
        denominator = 16 * dy;
        const std::int64_t numerator = std::int64_t { xa } * dy + (std::int64_t { row } * 16 - ya) * dx;
        // Adding denominator - 1 turns the floor division into a ceiling.
        const std::int64_t shifted = numerator + denominator - 1;
        const std::int64_t q = FloorDiv(shifted, denominator);
        remainder = shifted - q * denominator;
        x = static_cast<std::int32_t>(q);
        const std::int64_t step = 16 * dx;
        const std::int64_t stepQ = FloorDiv(step, denominator);
        stepQuotient = static_cast<std::int32_t>(stepQ);
        stepRemainder = step - stepQ * denominator;
    }
    // Without a branch: whether the remainder carries follows the edge's slope, which the
    // processor cannot foresee.
    void Step()
    {
        remainder += stepRemainder;
        // Both remainders are below the denominator, so their sum carries at most once. The shift
        // copies the sign bit across the word, which makes a mask for the subtraction below.
        const std::int64_t carries = (denominator - 1 - remainder) >> 63; // -1 when remainder >= denominator
        x += stepQuotient - static_cast<std::int32_t>(carries);
        remainder -= denominator & carries;
    }
};

// An attribute as a plane over the screen, anchored at the triangle's first corner.
struct Plane {
    float value = 0;
    float dx = 0;
    float dy = 0;
    float At(float fx, float fy) const { return value + dx * fx + dy * fy; }
};

std::int32_t TexelFixed(float texels)
{
    // Both tests are negated so that NaN, as from dividing 0 by a q of 0, fails the first and ends
    // at the lower limit instead of in an undefined conversion.
    if (!(texels > -kTexelLimit))
        texels = -kTexelLimit;
    if (!(texels < kTexelLimit))
        texels = kTexelLimit;
    return static_cast<std::int32_t>(texels * 65536.0f);
}

// d / n rounded toward zero, for |d| < 2^33 and 1 <= n <= kSegment, by a multiply with the
// rounded-up reciprocal (exact in that range) instead of a hardware divide: the last, short segment
// of every span divides by its length.
std::int32_t DivideBySegment(std::int64_t d, std::int32_t n)
{
    struct Reciprocal {
        std::uint64_t multiplier;
        int shift;
    };
    // Built at compile time. For divisor 3, log is 2, the shift 35 and the multiplier 2^35 / 3 + 1
    // = 11453246123; a d of 10 then gives 114532461230 >> 35 = 3. Entry 0 stays empty, as a length
    // is at least 1.
    static constexpr auto kReciprocals = [] {
        std::array<Reciprocal, kSegment + 1> table {};
        for (std::int32_t divisor = 1; divisor <= kSegment; ++divisor) {
            int log = 0;
            while ((1 << log) < divisor)
                ++log;
            const int shift = 33 + log;
            table[divisor] = { (std::uint64_t { 1 } << shift) / divisor + 1, shift };
        }
        return table;
    }();
    if (n == kSegment) // a whole segment: the compiler's shift
        return static_cast<std::int32_t>(d / kSegment);
    const Reciprocal& r = kReciprocals[n];
    const std::uint64_t magnitude = d < 0 ? static_cast<std::uint64_t>(-d) : static_cast<std::uint64_t>(d);
    // The product can pass 64 bits: a magnitude just below 2^33 meets a multiplier above 2^33.
    const auto quotient
        = static_cast<std::int64_t>((static_cast<unsigned __int128>(magnitude) * r.multiplier) >> r.shift);
    return static_cast<std::int32_t>(d < 0 ? -quotient : quotient);
}

// Fixed-point start and step of a bounded attribute across a span of n pixels, such that every
// value stepped to stays inside [0, max].
inline void BoundedSpan(float start, float step, float scale, std::int64_t max, std::int32_t n,
    std::int32_t& fixedStart, std::int32_t& fixedStep)
{
    // Negative values and NaN become 0, and anything from max up becomes max, so the conversion to
    // an integer is defined.
    const auto toFixed = [&](float v) {
        const float scaled = v * scale;
        if (!(scaled > 0.0f))
            return std::int64_t { 0 };
        return scaled >= static_cast<float>(max) ? max : static_cast<std::int64_t>(scaled);
    };
    const std::int64_t begin = toFixed(start);
    float stepScaled = step * scale;
    // A step that is NaN or too large for the 32-bit field is dropped, and the span keeps its
    // start value.
    if (!(stepScaled > -2.0e9f && stepScaled < 2.0e9f))
        stepScaled = 0;
    std::int64_t stride = static_cast<std::int64_t>(stepScaled);
    // The values run in a straight line, so checking the last one covers those between.
    const std::int64_t end = begin + stride * (n - 1);
    if (end < 0 || end > max) {
        // Red starting at 250 with a step of 3 over 4 pixels would end at 259. The end is clamped
        // to kColourMax and the stride becomes (16777215 - 16384000) / 3 = 131071, just under 2
        // per pixel; truncation toward zero keeps it from overshooting.
        const std::int64_t clampedEnd = toFixed(start + step * static_cast<float>(n - 1));
        stride = n > 1 ? (clampedEnd - begin) / (n - 1) : 0;
    }
    fixedStart = static_cast<std::int32_t>(begin);
    fixedStep = static_cast<std::int32_t>(stride);
}

struct Steps {
    std::int32_t z = 0, r = 0, g = 0, b = 0, a = 0, sr = 0, sg = 0, sb = 0;
};

// Everything a span loop needs that is the same for the whole triangle.
struct TriangleContext {
    const RasterSetup* setup;
    const RasterTexture* texture;
    Plane z, r, g, b, a, sr, sg, sb;
    Plane q, s, t; // texture: s, t in texels (times q when perspective), q the reciprocal of w
    float anchorX, anchorY;
    std::int32_t du, dv; // affine texturing: texels per pixel, 16.16
    std::uint32_t red, green, blue; // the one colour of a triangle without Gouraud steps
    std::uint32_t alpha; // its alpha, 0 to 32
    bool perspective; // texture coordinates divided per segment
};

// The values at the start of one span.
struct SpanStart {
    std::int32_t count;
    std::int32_t z, r, g, b, a, sr, sg, sb;
    Steps steps;
    float q, s, t; // texture planes at the first pixel
};

std::uint16_t From555(std::uint32_t raw)
{
    // Red and green move up one bit, and green's top bit is copied into the freed lowest place:
    // green 31 becomes 63, and 16 becomes 33.
    return static_cast<std::uint16_t>(((raw & 0x7FE0) << 1) | ((raw >> 4) & 0x20) | (raw & 0x1F));
}

// Spreads RGB565 so that channels can be weighted by 0..32 without spilling into each other.
std::uint32_t Spread(std::uint32_t p)
{
    // Green goes to bits 21 to 26, while red and blue stay at 11 to 15 and 0 to 4. At least five
    // empty bits lie above each channel, room for a product with 32.
    return (p | p << 16) & 0x07E0F81Fu;
}
std::uint32_t Unspread(std::uint32_t x)
{
    return (x | x >> 16) & 0xFFFF;
}

template <Format kFormat> struct TexelReader {
    // Gives the texel as stored: a palette index, a 16-bit colour or a spread 32-bit one. The
    // other members turn this raw value into the form a step needs.
    static std::uint32_t InRow(const std::uint8_t* row, std::int32_t u)
    {
        if constexpr (kFormat == Format::Palette8)
            return row[u];
        else if constexpr (kFormat == Format::Spread565)
            return reinterpret_cast<const std::uint32_t*>(row)[u];
        else
            return reinterpret_cast<const std::uint16_t*>(row)[u];
    }
    static std::uint32_t To565(const RasterTexture& tex, std::uint32_t raw)
    {
        if constexpr (kFormat == Format::Palette8)
            return tex.palette565[raw];
        else if constexpr (kFormat == Format::Rgb555)
            return From555(raw);
        else if constexpr (kFormat == Format::Spread565)
            return Unspread(raw);
        else
            return raw;
    }
    // The value the colour key is matched against.
    static std::uint32_t KeyValue(std::uint32_t raw)
    {
        // keyLow and keySpan work on unspread values, so a spread texel is packed back to 16 bits
        // first.
        if constexpr (kFormat == Format::Spread565)
            return Unspread(raw);
        else
            return raw;
    }
    static std::uint32_t ToSpread(const RasterTexture& tex, std::uint32_t raw)
    {
        if constexpr (kFormat == Format::Spread565)
            return raw;
        else
            return Spread(To565(tex, raw));
    }
};

// kInside: the caller knows the coordinate lies inside the texture.
template <bool kClamp, bool kInside = false> std::int32_t Address(std::int32_t i, std::int32_t size)
{
    if constexpr (kInside) {
        return i;
    } else if constexpr (kClamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    } else {
        // For a power of two the mask also wraps negatives: -1 & 7 is 7. Otherwise the remainder
        // keeps the sign of i, so with size 6, -1 gives -1 and is raised to 5.
        if ((size & (size - 1)) == 0)
            return i & (size - 1);
        const std::int32_t wrapped = i % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    }
}

// Textures up to this size are moved by whole repeats (RepeatOffset).
constexpr std::int32_t kRepeatedSizeMax = 16384;

// The offset (16.16) from a wrapped texture to its repeat that holds `position` (16.16, at least
// -2^31), for sizes that are powers of two (whose addressing masks the repeats away); 0 otherwise.
std::int64_t RepeatOffset(std::int64_t position, std::int32_t size)
{
    if ((size & (size - 1)) != 0 || size > kRepeatedSizeMax)
        return 0;
    // With size 8, position 19.5 gives 16, leaving 3.5. The shift rounds down, so -0.5 gives -8,
    // leaving 7.5.
    return ((position >> 16) & ~std::int64_t { size - 1 }) * 65536;
}

// a * (32 - w) + b * w, with one multiply: the sum fits in 32 bits, so the wrap of b - a cancels.
std::uint32_t LerpSpread(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    // DrawSpan passes weights from 0 to 31. Going from blue 0 to blue 31 at w = 16 gives (31 * 16)
    // >> 5 = 15.
    return (((a << 5) + (b - a) * w) >> 5) & 0x07E0F81Fu;
}

// Adds the specular colour (8.16 fixed point) to 5-6-5 channels, with saturation.
void AddSpecular(
    std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue, std::int32_t sr, std::int32_t sg, std::int32_t sb)
{
    // The whole part is scaled from 8 bits to the channel's 5 or 6: specular 128 adds 16 to red,
    // so 20 becomes 36 and is held at 31. The inputs must not be negative, which BoundedSpan
    // ensures.
    red = std::min<std::uint32_t>(31, red + (static_cast<std::uint32_t>(sr >> 16) >> 3));
    green = std::min<std::uint32_t>(63, green + (static_cast<std::uint32_t>(sg >> 16) >> 2));
    blue = std::min<std::uint32_t>(31, blue + (static_cast<std::uint32_t>(sb >> 16) >> 3));
}

template <Target kOut> std::uint16_t Pack(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    if constexpr (kOut == Target::Rgb565)
        return static_cast<std::uint16_t>(red << 11 | green << 5 | blue);
    else
        return static_cast<std::uint16_t>(red << 10 | (green >> 1) << 5 | blue);
}

// Alpha 0..255 as the nearest number of 32nds (255 giving 32); the multiply divides by 255.
std::uint32_t Alpha32(std::uint32_t alpha)
{
    // 255 gives (8160 + 127) * 257 >> 16 = 32, and 128 gives 4223 * 257 >> 16 = 16.
    return ((alpha * 32 + 127) * 257) >> 16;
}

// Mixes the drawn 5-6-5 channels with the target pixel by the setup's blend weights.
template <Target kOut>
void BlendChannels(const RasterSetup& setup, std::uint32_t alpha, std::uint16_t target, std::uint32_t& red,
    std::uint32_t& green, std::uint32_t& blue)
{
    // With offsets 0 and 32 and slopes 1 and -1, alpha 8 weighs the drawn colour 8 and the target
    // 24 of 32: red 31 over red 0 gives (31 * 8 + 16) >> 5 = 8. The weights must not be negative,
    // because the sums are clamped only from above.
    const auto weight = [alpha](std::int32_t offset, std::int32_t slope) {
        return static_cast<std::uint32_t>(offset + slope * static_cast<std::int32_t>(alpha));
    };
    const std::uint32_t source = weight(setup.sourceOffset, setup.sourceSlope);
    const std::uint32_t destination = weight(setup.targetOffset, setup.targetSlope);
    std::uint32_t targetRed, targetGreen, targetBlue;
    if constexpr (kOut == Target::Rgb565) {
        targetRed = target >> 11;
        targetGreen = (target >> 5) & 63;
    } else {
        targetRed = (target >> 10) & 31;
        const std::uint32_t green5 = (target >> 5) & 31;
        targetGreen = green5 << 1 | green5 >> 4;
    }
    targetBlue = target & 31;
    // The 16 rounds to nearest, and the limit catches weights that add up to more than 32.
    red = std::min<std::uint32_t>(31, (red * source + targetRed * destination + 16) >> 5);
    green = std::min<std::uint32_t>(63, (green * source + targetGreen * destination + 16) >> 5);
    blue = std::min<std::uint32_t>(31, (blue * source + targetBlue * destination + 16) >> 5);
}

// None leaves the depth buffer untouched; Test compares but does not store, so the pixels drawn
// hide nothing that comes later.
enum class Depth { None, Test, TestAndWrite };

// One span: Gouraud steps the colour across it (and adds the specular colour when asked),
// Constant modulates every texel by the triangle's one colour, White leaves texels as they are.
// 8-bit targets get texel indices (or the flat index) unmodulated.
enum class Colour { White, Constant, Gouraud };

// kBlend mixes every drawn pixel into the target (16-bit targets, Constant or Gouraud colour; a
// Gouraud span then steps alpha too).
template <Tex kTex, Format kFormat, bool kClamp, Depth kDepth, Target kOut, Colour kColour, bool kBlend = false>
void DrawSpan(const TriangleContext& c, const SpanStart& span, std::uint8_t* pixels, std::uint16_t* depth)
{
    // Works in three layers: the outer loop cuts the span into segments and finds the texture
    // steps, run draws one segment, and the code between them decides whether run may skip texture
    // addressing. The state in u, v, z and the colours carries over from one segment to the next.
    const RasterTexture* tex = c.texture;
    std::int32_t z = span.z;
    const std::int32_t dz = span.steps.z;
    std::int32_t r = span.r, g = span.g, b = span.b, a = span.a;
    std::int32_t sr = span.sr, sg = span.sg, sb = span.sb;
    constexpr bool kPalette = kOut == Target::Palette8;
    constexpr bool kGouraud = kColour == Colour::Gouraud;
    // RasteriseTriangle chooses Gouraud whenever specular is set, so other variants have nothing
    // to add.
    const bool specular = kGouraud && c.setup->specular;
    float q = span.q, s = span.s, t = span.t;
    const bool perspective = c.perspective;
    std::int32_t u = 0, v = 0;
    std::int32_t width = 0, height = 0;
    std::uint32_t keyLow = 0, keySpan = 0;
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t pitch = 0;
    if constexpr (kTex != Tex::None) {
        bits = tex->bits;
        pitch = tex->pitch;
        const float invQ = perspective ? 1.0f / q : 1.0f;
        u = TexelFixed(s * invQ);
        v = TexelFixed(t * invQ);
        width = tex->width;
        height = tex->height;
        keyLow = tex->keyLow;
        keySpan = tex->keySpan;
    }
    // A keyLow above 0xFFFF stands for no colour key. Without a texture keyLow stays 0 and keyed
    // comes out true, so the key test below asks for kTex first.
    const bool keyed = keyLow <= 0xFFFF;
    using Reader = TexelReader<kFormat>;
    std::int32_t x = 0;
    while (x < span.count) {
        const std::int32_t length = std::min(kSegment, span.count - x);
        std::int32_t du = 0, dv = 0;
        if constexpr (kTex != Tex::None) {
            if (perspective) {
                const float len = static_cast<float>(length);
                // These values belong to the pixel just past the segment, where the next one
                // begins.
                const float q1 = q + c.q.dx * len;
                const float s1 = s + c.s.dx * len;
                const float t1 = t + c.t.dx * len;
                const float invQ1 = 1.0f / q1;
                const std::int32_t u1 = TexelFixed(s1 * invQ1);
                const std::int32_t v1 = TexelFixed(t1 * invQ1);
                // The step is taken from the stepped u, not from the last segment's exact end, so
                // rounding does not build up: over 16 pixels a distance of 100 steps by 6 and
                // stops at 96, and the next segment's step makes up the missing 4.
                du = DivideBySegment(std::int64_t { u1 } - u, length);
                dv = DivideBySegment(std::int64_t { v1 } - v, length);
                q = q1;
                s = s1;
                t = t1;
            } else {
                du = c.du;
                dv = c.dv;
            }
        }
        const std::int32_t end = x + length;
        // A generic lambda taking a type, so kInside is known at compile time and Address hands
        // back its argument unchanged in the inside variant. It changes x, u, v, z and the colours
        // by reference.
        const auto run = [&](auto inside) {
            constexpr bool kInside = decltype(inside)::value;
            // Filtered texels in a scene's depth, the usual textured surfaces and their shadows: four
            // pixels at a time.
            if constexpr (kInside && kTex == Tex::Linear && kFormat == Format::Spread565 && kOut == Target::Rgb565
                && kDepth != Depth::None && !(kBlend && kGouraud)) {
                std::int32_t sourceWeight = 32, targetWeight = 0;
                if constexpr (kBlend) {
                    sourceWeight = c.setup->sourceOffset + c.setup->sourceSlope * static_cast<std::int32_t>(c.alpha);
                    targetWeight = c.setup->targetOffset + c.setup->targetSlope * static_cast<std::int32_t>(c.alpha);
                }
                const bool weighed = sourceWeight >= 0 && sourceWeight <= 32 && targetWeight >= 0 && targetWeight <= 32;
                // Whatever the four-pixel routine is not given here, such as specular colour,
                // weights outside 0 to 32 or a segment under four pixels, goes through the loop
                // below.
                if (!specular && weighed && pitch / 4 <= kFilteredRunPitchMax && length >= 4) {
                    FilteredRun filtered { reinterpret_cast<const std::uint32_t*>(bits),
                        static_cast<std::int32_t>(pitch / 4), u, v, du, dv, z, dz, r, g, b, span.steps.r, span.steps.g,
                        span.steps.b, keyLow, keySpan, sourceWeight, targetWeight };
                    if constexpr (!kGouraud) {
                        filtered.r = static_cast<std::int32_t>(c.red << 16);
                        filtered.g = static_cast<std::int32_t>(c.green << 16);
                        filtered.b = static_cast<std::int32_t>(c.blue << 16);
                        filtered.dr = filtered.dg = filtered.db = 0;
                    }
                    DrawFilteredRun<kColour != Colour::White, kBlend, kDepth == Depth::TestAndWrite>(
                        filtered, length, reinterpret_cast<std::uint16_t*>(pixels) + x, depth + x);
                    x += length;
                    // The state must end where the pixel loop would have left it, since later
                    // segments continue from it; x is now at end, so that loop does nothing.
                    u = WrappingAdvance(u, du, length);
                    v = WrappingAdvance(v, dv, length);
                    z = WrappingAdvance(z, dz, length);
                    if constexpr (kGouraud) {
                        r = WrappingAdvance(r, span.steps.r, length);
                        g = WrappingAdvance(g, span.steps.g, length);
                        b = WrappingAdvance(b, span.steps.b, length);
                    }
                }
            }
            for (; x < end; ++x) {
                // Depth is carried with 15 fraction bits. Smaller is nearer, and equal depth
                // passes, so a later polygon at the same depth is drawn over an earlier one.
                const std::uint16_t depthValue = static_cast<std::uint16_t>(z >> 15);
                // Texels are only read for pixels that pass the depth test.
                if (kDepth == Depth::None || depthValue <= depth[x]) {
                    std::uint32_t colour565 = 0;
                    std::uint32_t raw = 0;
                    if constexpr (kTex == Tex::Nearest) {
                        raw = Reader::InRow(
                            bits + static_cast<std::ptrdiff_t>(Address<kClamp, kInside>(v >> 16, height)) * pitch,
                            Address<kClamp, kInside>(u >> 16, width));
                        if constexpr (!kPalette)
                            colour565 = Reader::To565(*tex, raw);
                    } else if constexpr (kTex == Tex::Linear) {
                        const std::int32_t su = u - 32768; // sample between texel centres
                        const std::int32_t sv = v - 32768;
                        // A u of 2.75 gives su = 2.25: texel 2 and its neighbour 3 are read, and
                        // wu = 8, so texel 3 counts for 8 parts of 32.
                        const std::uint32_t wu = static_cast<std::uint32_t>(su >> 11) & 31;
                        const std::uint32_t wv = static_cast<std::uint32_t>(sv >> 11) & 31;
                        const std::int32_t u0 = Address<kClamp, kInside>(su >> 16, width);
                        const std::int32_t u1 = Address<kClamp, kInside>((su >> 16) + 1, width);
                        const std::int32_t v0 = Address<kClamp, kInside>(sv >> 16, height);
                        const std::int32_t v1 = Address<kClamp, kInside>((sv >> 16) + 1, height);
                        const std::uint8_t* row0 = bits + static_cast<std::ptrdiff_t>(v0) * pitch;
                        // The inside test has shown that the row below exists, in the texture or
                        // its border, so no address is needed.
                        const std::uint8_t* row1
                            = kInside ? row0 + pitch : bits + static_cast<std::ptrdiff_t>(v1) * pitch;
                        const std::uint32_t r00 = Reader::InRow(row0, u0), r10 = Reader::InRow(row0, u1);
                        const std::uint32_t r01 = Reader::InRow(row1, u0), r11 = Reader::InRow(row1, u1);
                        // the colour key goes by the texel nearest to the sample point
                        if (keyed)
                            raw = Reader::KeyValue(wv >= 16 ? (wu >= 16 ? r11 : r01) : (wu >= 16 ? r10 : r00));
                        const std::uint32_t top
                            = LerpSpread(Reader::ToSpread(*tex, r00), Reader::ToSpread(*tex, r10), wu);
                        const std::uint32_t bottom
                            = LerpSpread(Reader::ToSpread(*tex, r01), Reader::ToSpread(*tex, r11), wu);
                        colour565 = Unspread(LerpSpread(top, bottom, wv));
                    }
                    // One unsigned comparison checks a range: with keyLow 10 and keySpan 2, raw 10
                    // to 12 is skipped, and raw 9 wraps to a huge number and is drawn.
                    if (kTex == Tex::None || !keyed || (raw - keyLow) > keySpan) {
                        if constexpr (kPalette) {
                            if constexpr (kTex == Tex::None)
                                pixels[x] = c.setup->flatIndex;
                            else
                                pixels[x] = static_cast<std::uint8_t>(raw);
                        } else if constexpr (kColour == Colour::White && kTex != Tex::None && kOut == Target::Rgb565
                            && !kBlend) {
                            // Texels as they are (White spans have no specular colour).
                            reinterpret_cast<std::uint16_t*>(pixels)[x] = static_cast<std::uint16_t>(colour565);
                        } else {
                            std::uint32_t cr, cg, cb;
                            if constexpr (kGouraud) {
                                cr = static_cast<std::uint32_t>(r >> 16);
                                cg = static_cast<std::uint32_t>(g >> 16);
                                cb = static_cast<std::uint32_t>(b >> 16);
                            } else {
                                cr = c.red;
                                cg = c.green;
                                cb = c.blue;
                            }
                            std::uint32_t red, green, blue;
                            if constexpr (kColour == Colour::White) {
                                red = kTex == Tex::None ? 31 : colour565 >> 11;
                                green = kTex == Tex::None ? 63 : (colour565 >> 5) & 63;
                                blue = kTex == Tex::None ? 31 : colour565 & 31;
                            } else if constexpr (kTex == Tex::None) {
                                red = cr >> 3;
                                green = cg >> 2;
                                blue = cb >> 3;
                            } else {
                                // Adding 1 makes a factor of 255 leave the texel unchanged: 31 *
                                // 256 >> 8 = 31, while 127 gives 31 * 128 >> 8 = 15.
                                red = ((colour565 >> 11) * (cr + 1)) >> 8;
                                green = (((colour565 >> 5) & 63) * (cg + 1)) >> 8;
                                blue = ((colour565 & 31) * (cb + 1)) >> 8;
                            }
                            // Added after the texture's modulation, so a dark texel does not dim
                            // the highlight, and before blending.
                            if (specular)
                                AddSpecular(red, green, blue, sr, sg, sb);
                            if constexpr (kBlend)
                                BlendChannels<kOut>(*c.setup,
                                    kGouraud ? Alpha32(static_cast<std::uint32_t>(a >> 16)) : c.alpha,
                                    reinterpret_cast<const std::uint16_t*>(pixels)[x], red, green, blue);
                            reinterpret_cast<std::uint16_t*>(pixels)[x] = Pack<kOut>(red, green, blue);
                        }
                        // Stored only for pixels that are drawn, so holes left by the colour key
                        // do not hide what lies behind them.
                        if constexpr (kDepth == Depth::TestAndWrite)
                            depth[x] = depthValue;
                    }
                }
                // Stepping happens outside the depth test, because a hidden pixel still moves the
                // span along.
                z = WrappingAdd(z, dz);
                if constexpr (kGouraud && !kPalette) {
                    // A colour is at most 0xFFFFFF and a step is under 2e9 in size, so even the
                    // step after the last pixel fits in 32 bits; depth comes too close to 2^31 for
                    // that and needs WrappingAdd.
                    r += span.steps.r;
                    g += span.steps.g;
                    b += span.steps.b;
                    if constexpr (kBlend)
                        a += span.steps.a;
                    if (specular) {
                        sr += span.steps.sr;
                        sg += span.steps.sg;
                        sb += span.steps.sb;
                    }
                }
                if constexpr (kTex != Tex::None) {
                    u = WrappingAdd(u, du);
                    v = WrappingAdd(v, dv);
                }
            }
        };
        // Segments whose samples all lie inside the texture (or its border) skip the addressing. A
        // segment within one repeat of a wrapped texture is moved onto the texture itself while it
        // is drawn.
        bool inside = false;
        std::int64_t repeatU = 0, repeatV = 0;
        if constexpr (kTex != Tex::None) {
            // The filter samples half a texel back, so the range test has to shift by the same
            // amount.
            const std::int64_t bias = kTex == Tex::Linear ? 32768 : 0;
            // The filter reads the texel after each sample's; over a clamped texture's border it may
            // read from one texel before the first to one after the last.
            bool border = false;
            if constexpr (kClamp && kTex == Tex::Linear && kFormat == Format::Spread565)
                border = tex->clampedBorder;
            // For a width of 64 without border, a filtered sample may start at texels 0 to 62,
            // because it also reads the next one. With the border it may start at -1 to 63.
            const std::int64_t low = border ? -65536 : 0;
            const std::int64_t margin = kTex == Tex::Linear && !border ? 1 : 0;
            // The coordinates run in a straight line, so the first and last sample bound the
            // segment; 64 bits keep the sums from wrapping.
            std::int64_t u0 = std::int64_t { u } - bias, u1 = u0 + std::int64_t { du } * (length - 1);
            std::int64_t v0 = std::int64_t { v } - bias, v1 = v0 + std::int64_t { dv } * (length - 1);
            if constexpr (!kClamp) {
                // Taken from the lower end. A segment that crosses into the next repeat fails the
                // upper test and is drawn with full addressing.
                repeatU = RepeatOffset(std::min(u0, u1), width);
                repeatV = RepeatOffset(std::min(v0, v1), height);
                u0 -= repeatU;
                u1 -= repeatU;
                v0 -= repeatV;
                v1 -= repeatV;
            }
            inside = std::min(u0, u1) >= low && std::min(v0, v1) >= low && (std::max(u0, u1) >> 16) + margin < width
                && (std::max(v0, v1) >> 16) + margin < height;
        }
        if (inside) {
            u = static_cast<std::int32_t>(u - repeatU);
            v = static_cast<std::int32_t>(v - repeatV);
            run(std::true_type {});
            // Put back, because the next segment's perspective step is measured from u in the
            // original coordinates.
            u = WrappingAdd(u, static_cast<std::int32_t>(repeatU));
            v = WrappingAdd(v, static_cast<std::int32_t>(repeatV));
        } else {
            run(std::false_type {});
        }
    }
}

using SpanFunction = void (*)(const TriangleContext&, const SpanStart&, std::uint8_t*, std::uint16_t*);

// With blending, white goes through the Constant loop, where a factor of 255 leaves the texels
// unchanged.
template <Tex kTex, Format kFormat, bool kClamp, Depth kDepth, Target kOut>
SpanFunction PickByColourOf(Colour colour, bool blend)
{
    // A white Constant span draws the texels as they are.
    if (blend)
        return colour == Colour::Gouraud ? &DrawSpan<kTex, kFormat, kClamp, kDepth, kOut, Colour::Gouraud, true>
                                         : &DrawSpan<kTex, kFormat, kClamp, kDepth, kOut, Colour::Constant, true>;
    switch (colour) {
    case Colour::White:
        return &DrawSpan<kTex, kFormat, kClamp, kDepth, kOut, Colour::White>;
    case Colour::Constant:
        return &DrawSpan<kTex, kFormat, kClamp, kDepth, kOut, Colour::Constant>;
    default:
        return &DrawSpan<kTex, kFormat, kClamp, kDepth, kOut, Colour::Gouraud>;
    }
}

template <Tex kTex, Format kFormat, bool kClamp, Depth kDepth>
SpanFunction PickByColour(const RasterSetup& setup, Colour colour)
{
    // 8-bit targets write texel indices, which cannot be blended.
    constexpr Tex kPaletteTex = kTex == Tex::Linear ? Tex::Nearest : kTex;
    switch (setup.target) {
    case Target::Palette8:
        // Indices cannot be averaged or modulated either, so filtering falls back to the nearest
        // texel and the colour is ignored.
        return &DrawSpan<kPaletteTex, kFormat, kClamp, kDepth, Target::Palette8, Colour::White>;
    case Target::Rgb555:
        return PickByColourOf<kTex, kFormat, kClamp, kDepth, Target::Rgb555>(colour, setup.blend);
    default:
        return PickByColourOf<kTex, kFormat, kClamp, kDepth, Target::Rgb565>(colour, setup.blend);
    }
}

template <Tex kTex, Format kFormat> SpanFunction PickByState(const RasterSetup& setup, Colour colour)
{
    // Turns run-time state into template arguments. Without the depth test, zWrite has no effect.
    const auto byDepth = [&]<bool kClamp>() {
        if (!setup.zTest)
            return PickByColour<kTex, kFormat, kClamp, Depth::None>(setup, colour);
        return setup.zWrite ? PickByColour<kTex, kFormat, kClamp, Depth::TestAndWrite>(setup, colour)
                            : PickByColour<kTex, kFormat, kClamp, Depth::Test>(setup, colour);
    };
    // Clamping means nothing without a texture, so one of the two variants is enough.
    if constexpr (kTex == Tex::None)
        return byDepth.template operator()<true>();
    else
        return setup.clamp ? byDepth.template operator()<true>() : byDepth.template operator()<false>();
}

template <Tex kTex> SpanFunction PickByFormat(const RasterSetup& setup, Colour colour)
{
    // Spread565 falls to the default, which reads 16-bit texels, so a spread texture needs
    // setup.linear, for which PickSpan has its own case.
    switch (setup.texture->format) {
    case Format::Palette8:
        return PickByState<kTex, Format::Palette8>(setup, colour);
    case Format::Rgb555:
        return PickByState<kTex, Format::Rgb555>(setup, colour);
    default:
        return PickByState<kTex, Format::Rgb565>(setup, colour);
    }
}

SpanFunction PickSpan(const RasterSetup& setup, Colour colour)
{
    if (!setup.texture)
        return PickByState<Tex::None, Format::Rgb565>(setup, colour);
    if (setup.linear)
        return setup.texture->format == Format::Spread565 ? PickByState<Tex::Linear, Format::Spread565>(setup, colour)
                                                          : PickByFormat<Tex::Linear>(setup, colour);
    return PickByFormat<Tex::Nearest>(setup, colour);
}

// Solves f1 = dx * e1x + dy * e1y and f2 = dx * e2x + dy * e2y by Cramer's rule. With edges (4, 0)
// and (0, 2), inverseDet 1 / 8 and corner values 0, 8 and 4, dx is 16 / 8 = 2 and dy is 16 / 8 =
// 2.
Plane MakePlane(float fa, float fb, float fc, float e1x, float e1y, float e2x, float e2y, float inverseDet)
{
    const float f1 = fb - fa;
    const float f2 = fc - fa;
    return { fa, (f1 * e2y - f2 * e1y) * inverseDet, (f2 * e1x - f1 * e2x) * inverseDet };
}

} // namespace

void RasteriseTriangle(
    const RasterSetup& setup, const PolyVertex& a, const PolyVertex& b, const PolyVertex& c, int orientation)
{
    const PolyVertex* corners[3] = { &a, &b, &c };
    std::int32_t sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        // Nearest sixteenth: 10.3 gives floor(165.3) = 165, which is 10.3125.
        sx[i] = static_cast<std::int32_t>(std::floor(corners[i]->x * kSubpixels + 0.5f));
        sy[i] = static_cast<std::int32_t>(std::floor(corners[i]->y * kSubpixels + 0.5f));
    }
    const std::int64_t area
        = std::int64_t { sx[1] - sx[0] } * (sy[2] - sy[0]) - std::int64_t { sx[2] - sx[0] } * (sy[1] - sy[0]);
    // The sign comes from the snapped corners. A triangle that snapping flattens or turns over is
    // dropped here, which also keeps the determinant below from being 0.
    if (area == 0 || (area > 0) != (orientation > 0))
        return;

    // Attribute planes from the snapped corners.
    const float x0 = static_cast<float>(sx[0]) / kSubpixels;
    const float y0 = static_cast<float>(sy[0]) / kSubpixels;
    const float e1x = static_cast<float>(sx[1] - sx[0]) / kSubpixels;
    const float e1y = static_cast<float>(sy[1] - sy[0]) / kSubpixels;
    const float e2x = static_cast<float>(sx[2] - sx[0]) / kSubpixels;
    const float e2y = static_cast<float>(sy[2] - sy[0]) / kSubpixels;
    const float inverseDet = 1.0f / (e1x * e2y - e2x * e1y);
    const auto plane
        = [&](auto value) { return MakePlane(value(a), value(b), value(c), e1x, e1y, e2x, e2y, inverseDet); };
    TriangleContext context {};
    context.setup = &setup;
    context.texture = setup.texture;
    context.anchorX = x0;
    context.anchorY = y0;
    context.z = plane([](const PolyVertex& v) { return std::clamp(v.z, 0.0f, 1.0f) * kDepthScale; });
    const auto flatPlane = [](float value) { return Plane { value, 0, 0 }; };
    const auto channel = [&](int index) {
        return setup.flat ? flatPlane(a.attr[index]) : plane([index](const PolyVertex& v) { return v.attr[index]; });
    };
    // One colour for the whole triangle when it is flat or its corners agree (alpha too when
    // blending, and nothing specular is added): the spans then do not step colours.
    const bool blend = setup.blend && setup.target != Target::Palette8;
    const bool sameAlpha = !blend
        || (a.attr[PolyVertex::kA] == b.attr[PolyVertex::kA] && a.attr[PolyVertex::kA] == c.attr[PolyVertex::kA]);
    const bool sameColour = sameAlpha && a.attr[PolyVertex::kR] == b.attr[PolyVertex::kR]
        && a.attr[PolyVertex::kR] == c.attr[PolyVertex::kR] && a.attr[PolyVertex::kG] == b.attr[PolyVertex::kG]
        && a.attr[PolyVertex::kG] == c.attr[PolyVertex::kG] && a.attr[PolyVertex::kB] == b.attr[PolyVertex::kB]
        && a.attr[PolyVertex::kB] == c.attr[PolyVertex::kB];
    // Specular colour is only added in the Gouraud loop, so it forces that loop even for flat
    // shading, where channel gives planes without slope.
    const bool gouraud = setup.specular || !(setup.flat || sameColour);
    const bool white
        = a.attr[PolyVertex::kR] >= 255.0f && a.attr[PolyVertex::kG] >= 255.0f && a.attr[PolyVertex::kB] >= 255.0f;
    const Colour colour = gouraud ? Colour::Gouraud : white ? Colour::White : Colour::Constant;
    const auto byte = [](float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f)); };
    context.red = byte(a.attr[PolyVertex::kR]);
    context.green = byte(a.attr[PolyVertex::kG]);
    context.blue = byte(a.attr[PolyVertex::kB]);
    context.alpha = Alpha32(byte(a.attr[PolyVertex::kA]));
    if (setup.target != Target::Palette8 && gouraud) {
        context.r = channel(PolyVertex::kR);
        context.g = channel(PolyVertex::kG);
        context.b = channel(PolyVertex::kB);
        if (blend)
            context.a = channel(PolyVertex::kA);
        if (setup.specular) {
            context.sr = channel(PolyVertex::kSpecularR);
            context.sg = channel(PolyVertex::kSpecularG);
            context.sb = channel(PolyVertex::kSpecularB);
        }
    }
    if (setup.texture) {
        const float width = static_cast<float>(setup.texture->width);
        const float height = static_cast<float>(setup.texture->height);
        // Corners at one depth need no perspective division (a backdrop, a wall seen square on).
        context.perspective = setup.perspective && !(a.w == b.w && a.w == c.w);
        // Texture coordinates over w are linear on the screen, the coordinates themselves are not.
        // So s and t are multiplied by the w field, which holds the reciprocal, and DrawSpan
        // divides by q.
        if (context.perspective) {
            context.q = plane([](const PolyVertex& v) { return v.w; });
            context.s = plane([width](const PolyVertex& v) { return v.attr[PolyVertex::kU] * width * v.w; });
            context.t = plane([height](const PolyVertex& v) { return v.attr[PolyVertex::kV] * height * v.w; });
        } else {
            context.q = flatPlane(1.0f);
            context.s = plane([width](const PolyVertex& v) { return v.attr[PolyVertex::kU] * width; });
            context.t = plane([height](const PolyVertex& v) { return v.attr[PolyVertex::kV] * height; });
            context.du = TexelFixed(context.s.dx);
            context.dv = TexelFixed(context.t.dx);
        }
    }
    const SpanFunction drawSpan = PickSpan(setup, colour);

    // Sort the corners by y: top, middle, bottom.
    int order[3] = { 0, 1, 2 };
    std::sort(order, order + 3, [&](int i, int j) { return sy[i] < sy[j] || (sy[i] == sy[j] && i < j); });
    const int top = order[0], middle = order[1], bottom = order[2];
    // The long edge (top to bottom) lies on the left when the middle corner is right of it.
    const std::int64_t side = std::int64_t { sx[middle] - sx[top] } * (sy[bottom] - sy[top])
        - std::int64_t { sx[bottom] - sx[top] } * (sy[middle] - sy[top]);
    // Top (0, 0), middle (32, 16) and bottom (0, 32) give 32 * 32 - 0 * 16 = 1024, so the long
    // edge is the left one.
    const bool longOnLeft = side > 0;

    // A triangle covers the rows from ceil(top) up to but not including ceil(bottom), so two that
    // meet at a horizontal line do not draw the same row twice.
    const auto ceilRow
        = [](std::int32_t y16) { return static_cast<std::int32_t>(FloorDiv(std::int64_t { y16 } + 15, 16)); };
    const std::int32_t rowTop = std::max(ceilRow(sy[top]), setup.clipTop);
    const std::int32_t rowMiddle = ceilRow(sy[middle]);
    const std::int32_t rowBottom = std::min(ceilRow(sy[bottom]), setup.clipBottom);
    if (rowTop >= rowBottom)
        return;

    Edge longEdge;
    longEdge.Init(sx[top], sy[top], sx[bottom], sy[bottom], rowTop);
    Edge shortEdge;
    // If rowTop is at or below the middle corner's row, because the upper part is flat or clipped
    // away, the walk starts on the lower short edge. Either way the chosen edge has a height above
    // 0, as Init needs.
    bool onUpperPart = rowTop < rowMiddle;
    if (onUpperPart)
        shortEdge.Init(sx[top], sy[top], sx[middle], sy[middle], rowTop);
    else
        shortEdge.Init(sx[middle], sy[middle], sx[bottom], sy[bottom], rowTop);

    std::uint8_t* rowPixels = setup.bits + static_cast<std::ptrdiff_t>(rowTop) * setup.pitch;
    std::uint16_t* rowDepth = setup.depth + static_cast<std::ptrdiff_t>(rowTop) * setup.depthPitch;
    const std::int32_t bytesPerPixel = setup.target == Target::Palette8 ? 1 : 2;
    for (std::int32_t row = rowTop; row < rowBottom; ++row) {
        // The long edge runs on; only the short side changes, started afresh at this row from the
        // middle corner.
        if (onUpperPart && row == rowMiddle) {
            onUpperPart = false;
            shortEdge.Init(sx[middle], sy[middle], sx[bottom], sy[bottom], row);
        }
        const std::int32_t left = std::max(longOnLeft ? longEdge.x : shortEdge.x, setup.clipLeft);
        const std::int32_t right = std::min(longOnLeft ? shortEdge.x : longEdge.x, setup.clipRight);
        if (left < right) {
            const std::int32_t count = right - left;
            // Planes are evaluated anew for each row, so rounding does not add up down the
            // triangle.
            const float fx = static_cast<float>(left) - context.anchorX;
            const float fy = static_cast<float>(row) - context.anchorY;
            SpanStart span {};
            span.count = count;
            BoundedSpan(context.z.At(fx, fy), context.z.dx, kDepthFixed, kDepthMax, count, span.z, span.steps.z);
            if (setup.target != Target::Palette8 && gouraud) {
                BoundedSpan(context.r.At(fx, fy), context.r.dx, kColourFixed, kColourMax, count, span.r, span.steps.r);
                BoundedSpan(context.g.At(fx, fy), context.g.dx, kColourFixed, kColourMax, count, span.g, span.steps.g);
                BoundedSpan(context.b.At(fx, fy), context.b.dx, kColourFixed, kColourMax, count, span.b, span.steps.b);
                if (blend)
                    BoundedSpan(
                        context.a.At(fx, fy), context.a.dx, kColourFixed, kColourMax, count, span.a, span.steps.a);
                if (setup.specular) {
                    BoundedSpan(
                        context.sr.At(fx, fy), context.sr.dx, kColourFixed, kColourMax, count, span.sr, span.steps.sr);
                    BoundedSpan(
                        context.sg.At(fx, fy), context.sg.dx, kColourFixed, kColourMax, count, span.sg, span.steps.sg);
                    BoundedSpan(
                        context.sb.At(fx, fy), context.sb.dx, kColourFixed, kColourMax, count, span.sb, span.steps.sb);
                }
            }
            if (setup.texture) {
                span.q = context.q.At(fx, fy);
                span.s = context.s.At(fx, fy);
                span.t = context.t.At(fx, fy);
            }
            // Both pointers already stand at column left, so DrawSpan counts x from 0. rowPixels
            // counts bytes and rowDepth 16-bit entries, hence the factor on one alone.
            drawSpan(context, span, rowPixels + static_cast<std::ptrdiff_t>(left) * bytesPerPixel, rowDepth + left);
        }
        // Both edges step even when the row had no pixels, or the following rows would be off.
        longEdge.Step();
        shortEdge.Step();
        rowPixels += setup.pitch;
        rowDepth += setup.depthPitch;
    }
}

} // namespace platform
