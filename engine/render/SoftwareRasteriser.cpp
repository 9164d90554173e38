/*
 * Fills convex screen polygons on an 8-bit surface row by row, with one colour index or a texture.
 * Each public fill checks its input with Drawable and hands over to Scan, which walks the
 * polygon's two sides downwards and passes each row to a span function. The depth-tested fills
 * share the global DepthBuffer, so ClearSoftwareBuffer must run before a new frame is drawn.
 * Smaller depths are nearer.
 */
#include "engine/render/SoftwareRasteriser.h"

#include "engine/core/GlobalState.h"
#include "engine/render/NearestColour.h"
#include "engine/render/PolygonClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Row y starts at entry y * surface.width, without the surface's pitch. While it holds zeros,
// depths of 0 or more fail the test, so it must be cleared to kDepthEmpty before use.
DepthBufferArray DepthBuffer {};

namespace {
[[maybe_unused]] const bool kSoftwareRasteriserRegistered
    = globals::Register({ "DepthBuffer" }, [] { DepthBuffer.fill(0); });
} // namespace

namespace {

// Coordinates beyond this are not from a clipped screen polygon; such a polygon is not drawn.
constexpr float kLargestCoordinate = 32768.0f;
// Depth 1.0 becomes 2147483648, one more than a signed 32-bit number holds. Depths are therefore
// carried as double and 64-bit values and narrowed only when a pixel is stored.
constexpr double kDepthScale = 2147483648.0;
// Texel columns in 16.16 fixed point must fit a signed 32-bit number.
constexpr std::uint32_t kLargestTextureWidth = 32767;

// Flat neither tests nor writes depth; the other two do both.
enum class Fill { FlatZ, Flat, TexturedZ };

// Screen coordinates round up, which puts the pixel centres' rule in one place: a span from
// 10.0 to 20.0 covers pixels 10 to 19.
int RoundUp(float value)
{
    return static_cast<int>(std::ceil(value));
}

// Scan relies on these checks for its memory bounds: the area limit keeps its depth index inside
// DepthBuffer, and the pitch must hold a whole row. Fewer than three vertices enclose no area.
bool Drawable(const RasterTarget& surface, const PipelineVertex* vertices, std::size_t count)
{
    if (!surface.bits || count < 3 || count > kMaxClipOutput)
        return false;
    if (static_cast<std::size_t>(surface.width) * surface.height > kDepthBufferScreen
        || surface.pitch < static_cast<std::int32_t>(surface.width))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const PipelineVertex& v = vertices[i];
        // Written as a negated <= so that NaN, for which each comparison is false, is refused too.
        if (!(std::fabs(v.x) <= kLargestCoordinate) || !(std::fabs(v.y) <= kLargestCoordinate) || !std::isfinite(v.z)
            || !std::isfinite(v.tu) || !std::isfinite(v.tv))
            return false;
    }
    return true;
}

// What the filler interpolates: x along the edges, then depth and texel coordinates along both
// the edges and the spans.
struct Values {
    double x = 0.0;
    double z = 0.0;
    double u = 0.0;
    double v = 0.0;
};

// For the textured fill the values are taken as they stand, because FillPolygonTexturedZ has
// already scaled them. Otherwise depth is clamped and scaled here: 0.5 becomes 1073741824.
Values ValuesOf(const PipelineVertex& vertex, Fill fill)
{
    if (fill == Fill::TexturedZ)
        return { vertex.x, vertex.z, vertex.tu, vertex.tv };
    return { vertex.x, std::clamp(static_cast<double>(vertex.z), 0.0, 1.0) * kDepthScale, 0.0, 0.0 };
}

struct Edge {
    std::size_t start = 0;
    std::size_t end = 0;
    Values at;
    Values step;

    // Finds the change per row and the values at the given row, not at the vertex. From (10, 2.5)
    // to (20, 7.5) the step in x is 2, and row 3 lies 0.5 below the start, so x begins at 11. An
    // edge that does not go down gets zero steps, which avoids dividing by zero.
    void SetUp(const PipelineVertex* vertices, int row, Fill fill)
    {
        const PipelineVertex& s = vertices[start];
        const PipelineVertex& e = vertices[end];
        const Values a = ValuesOf(s, fill);
        const Values b = ValuesOf(e, fill);
        const double dy = static_cast<double>(e.y) - s.y;
        const double along = static_cast<double>(row) - s.y;
        step = dy > 0.0 ? Values { (b.x - a.x) / dy, (b.z - a.z) / dy, (b.u - a.u) / dy, (b.v - a.v) / dy } : Values {};
        at = { a.x + along * step.x, a.z + along * step.z, a.u + along * step.u, a.v + along * step.v };
    }
    void Step()
    {
        at.x += step.x;
        at.z += step.z;
        at.u += step.u;
        at.v += step.v;
    }
};

// Working out a value at a pixel up to one step from the edge can overshoot the range, so it is
// clamped before the conversion.
std::int64_t ToDepth(double z)
{
    return static_cast<std::int64_t>(std::clamp(z, 0.0, static_cast<double>(kDepthEmpty)));
}

// The right end is exclusive, and left must not exceed right, or the length would wrap to a huge
// size. Scan calls this only when from < to.
void FlatSpan(std::uint8_t* row, int left, int right, std::uint8_t index)
{
    std::memset(row + left, index, static_cast<std::size_t>(right - left));
}

void FlatDepthSpan(
    std::uint8_t* row, std::int32_t* depth, int left, int right, std::int64_t z, std::int64_t dz, std::uint8_t index)
{
    for (int x = left; x < right; ++x, z += dz) {
        // The strict comparison lets the first pixel drawn win at equal depth. It also shows that
        // z is below a stored 32-bit value, so the narrowing cannot overflow upwards.
        if (z < depth[x]) {
            row[x] = index;
            depth[x] = static_cast<std::int32_t>(z);
        }
    }
}

struct TexelWalk {
    const std::uint8_t* const* rows;
    std::int32_t uMax;
    std::int32_t vMax;
};

void TexturedSpan(std::uint8_t* row, std::int32_t* depth, int left, int right, std::int64_t z, std::int64_t dz,
    std::int32_t u, std::int32_t du, std::int32_t v, std::int32_t dv, const TexelWalk& texels)
{
    for (int x = left; x < right; ++x, z += dz, u += du, v += dv) {
        if (z < depth[x]) {
            // Clamped so that rounding at the span's ends never leaves the texture.
            const std::int32_t tu = std::clamp(u, 0, texels.uMax) >> 16;
            const std::int32_t tv = std::clamp(v, 0, texels.vMax) >> 16;
            const std::uint8_t texel = texels.rows[tv][tu];
            // Index 0 is transparent: neither colour nor depth is written, so a polygon drawn
            // later behind the hole still shows through.
            if (texel != 0) {
                row[x] = texel;
                depth[x] = static_cast<std::int32_t>(z);
            }
        }
    }
}

// Expects a polygon that has passed Drawable and is convex, since one span is drawn per row. The
// forward and backward edges start at the top vertex and follow the vertex list in opposite
// directions until they meet at the bottom.
void Scan(const RasterTarget& surface, const PipelineVertex* vertices, std::size_t count, Fill fill, std::uint8_t index,
    const TexelWalk* texels)
{
    // The top vertex: the smallest y (rounded for the textured fill), the last one among equals.
    std::size_t top = 0;
    for (std::size_t i = 1; i < count; ++i) {
        // With rounding, 4.2 and 4.9 both begin at row 5 and count as equal, so the later vertex
        // is taken.
        const bool higherOrEqual = fill == Fill::TexturedZ ? RoundUp(vertices[i].y) <= RoundUp(vertices[top].y)
                                                           : vertices[i].y <= vertices[top].y;
        if (higherOrEqual)
            top = i;
    }
    auto next = [count](std::size_t i) { return (i + 1) % count; };
    // Adding count before subtracting keeps the unsigned index from wrapping: with four vertices,
    // the one before 0 is 3.
    auto previous = [count](std::size_t i) { return (i + count - 1) % count; };

    int y = RoundUp(vertices[top].y);
    Edge forward { top, next(top), {}, {} };
    Edge backward { top, previous(top), {}, {} };
    forward.SetUp(vertices, y, fill);
    backward.SetUp(vertices, y, fill);
    const int height = static_cast<int>(surface.height);
    const int width = static_cast<int>(surface.width);
    for (;; ++y) {
        for (Edge* edge : { &forward, &backward }) {
            const Edge& other = edge == &forward ? backward : forward;
            // A loop, because several short or level edges may end before the next row. When both
            // sides end at the same vertex the polygon is done, and its last row is excluded: y
            // from 2.5 to 7.5 fills rows 3 to 7.
            while (RoundUp(vertices[edge->end].y) <= y) {
                if (edge->end == other.end)
                    return;
                edge->start = edge->end;
                edge->end = edge == &forward ? next(edge->end) : previous(edge->end);
                edge->SetUp(vertices, y, fill);
            }
        }
        if (y >= height)
            return;
        // Rows above the surface are not drawn but still stepped, so the edges are right when row
        // 0 is reached.
        if (y >= 0) {
            const Edge* left = &forward;
            const Edge* right = &backward;
            int xl = RoundUp(static_cast<float>(left->at.x));
            int xr = RoundUp(static_cast<float>(right->at.x));
            // Which side is on the left depends on the vertex order, so it is settled for each
            // row.
            if (xl > xr) {
                std::swap(left, right);
                std::swap(xl, xr);
            }
            const int from = std::max(xl, 0);
            const int to = std::min(xr, width);
            if (xl != xr && from < to) {
                std::uint8_t* row = surface.bits + static_cast<std::ptrdiff_t>(y) * surface.pitch;
                std::int32_t* depth = DepthBuffer.data() + static_cast<std::ptrdiff_t>(y) * width;
                if (fill == Fill::Flat) {
                    FlatSpan(row, from, to, index);
                } else {
                    const double span = right->at.x - left->at.x;
                    const double dz = span != 0.0 ? (right->at.z - left->at.z) / span : 0.0;
                    // The distance from the exact edge to the first pixel drawn. An edge at 10.25
                    // starts at pixel 11 and skips 0.75; one at -3.5 is cut at 0 and skips 3.5.
                    // Depth and texel coordinates are moved on by the same amount.
                    const double skip = from - left->at.x;
                    const std::int64_t z = ToDepth(left->at.z + skip * dz);
                    const auto zStep = static_cast<std::int64_t>(dz);
                    if (fill == Fill::FlatZ) {
                        FlatDepthSpan(row, depth, from, to, z, zStep, index);
                    } else {
                        const double du = span != 0.0 ? (right->at.u - left->at.u) / span : 0.0;
                        const double dv = span != 0.0 ? (right->at.v - left->at.v) / span : 0.0;
                        TexturedSpan(row, depth, from, to, z, zStep, static_cast<std::int32_t>(left->at.u + skip * du),
                            static_cast<std::int32_t>(du), static_cast<std::int32_t>(left->at.v + skip * dv),
                            static_cast<std::int32_t>(dv), *texels);
                    }
                }
            }
        }
        forward.Step();
        backward.Step();
    }
}

} // namespace

// Resets depths only and leaves the surface's pixels alone. The count is capped at
// kDepthBufferScreen.
void ClearSoftwareBuffer(const RasterTarget& surface)
{
    const std::size_t entries = std::min(static_cast<std::size_t>(surface.width) * surface.height, kDepthBufferScreen);
    // Whole blocks are written, so the last one may run past entries; DepthBuffer must have room
    // for it.
    for (std::size_t i = 0; i < entries; i += kDepthBufferBlock)
        std::fill_n(DepthBuffer.begin() + static_cast<std::ptrdiff_t>(i), kDepthBufferBlock, kDepthEmpty);
}

// The whole polygon takes the colour of its first vertex, reduced to 565 to look up the nearest
// palette index.
void FillPolygonFlatZ(const RasterTarget& surface, const PipelineVertex* vertices, std::size_t count)
{
    if (Drawable(surface, vertices, count))
        Scan(surface, vertices, count, Fill::FlatZ, NearestColourTable[ToRgb565(vertices[0].colour)], nullptr);
}

// Depths already stored stay as they were, so later depth-tested polygons are compared with those
// and not with this one.
void FillPolygonFlat(const RasterTarget& surface, const PipelineVertex* vertices, std::size_t count)
{
    if (Drawable(surface, vertices, count))
        Scan(surface, vertices, count, Fill::Flat, NearestColourTable[ToRgb565(vertices[0].colour)], nullptr);
}

// Scales tu, tv and z in place, so the vertices must be prepared afresh before another call. A
// polygon refused by the checks is left unchanged.
void FillPolygonTexturedZ(
    const RasterTarget& surface, PipelineVertex* vertices, std::size_t count, const TextureImage& texture)
{
    if (!texture.bits || texture.width == 0 || texture.height == 0 || texture.height > kTextureRowTableSize
        || texture.width > kLargestTextureWidth || texture.pitch < static_cast<std::int32_t>(texture.width)
        || !Drawable(surface, vertices, count))
        return;
    // Only the first texture.height entries are set; the clamp to vMax in TexturedSpan keeps the
    // row index among them.
    std::array<const std::uint8_t*, kTextureRowTableSize> rowTable;
    for (std::uint32_t i = 0; i < texture.height; ++i)
        rowTable[i] = texture.bits + static_cast<std::ptrdiff_t>(i) * texture.pitch;
    // Uses width - 1 so that a coordinate of 1.0 meets the last column: at width 256 it becomes
    // 255 * 65536, and shifting right by 16 gives 255.
    const float uScale = static_cast<float>(texture.width - 1) * 65536.0f;
    const float vScale = static_cast<float>(texture.height - 1) * 65536.0f;
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i].tu *= uScale;
        vertices[i].tv *= vScale;
        vertices[i].z = static_cast<float>(std::clamp(static_cast<double>(vertices[i].z), 0.0, 1.0) * kDepthScale);
    }
    const TexelWalk texels { rowTable.data(), static_cast<std::int32_t>(uScale), static_cast<std::int32_t>(vScale) };
    Scan(surface, vertices, count, Fill::TexturedZ, 0, &texels);
}

} // namespace engine
