/*
 * Turns vertex lists into screen polygons and gives them to a rasteriser, and clears the target
 * and depth buffer. Each draw first calls Prepare, which turns the device's states, viewport and
 * texture into setup_, clip_, mapping_ and texture_; the later steps read only a few states
 * directly. Vertices are converted once into vertices_, then copied triangle by triangle into a
 * polygon. Untransformed triangles are also lit, clipped in depth and projected before they join
 * the common path in DrawPolygon. There they are culled, cut if needed, and sent either to the
 * device's own rasteriser or to the palette rasteriser.
 */
#include "platform/d3d/DrawPipeline.h"

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Only the position and w are tested; colours and texture coordinates are not.
bool Finite(const PolyVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Channels go out as red, green, blue, alpha, in 0..255 and not 0..1, the order PackColour reads
// back. 0x80FF4000 gives 255, 64, 0, 128.
void UnpackColour(std::uint32_t argb, float* out)
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF);
    out[1] = static_cast<float>((argb >> 8) & 0xFF);
    out[2] = static_cast<float>(argb & 0xFF);
    out[3] = static_cast<float>(argb >> 24);
}

// The clamp catches values pushed out of range, and the cast drops the fraction: 127.5 becomes
// 127.
std::uint32_t PackChannel(float c)
{
    return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f));
}

std::uint32_t PackColour(const float* c)
{
    return PackChannel(c[3]) << 24 | PackChannel(c[0]) << 16 | PackChannel(c[1]) << 8 | PackChannel(c[2]);
}

// The palette entry nearest to a colour (squared distance; the lowest index on ties).
std::uint8_t NearestIndex(const Palette* palette, std::uint32_t argb)
{
    if (!palette)
        return 0;
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = palette->entries[i];
        const int distance = (e.red - r) * (e.red - r) + (e.green - g) * (e.green - g) + (e.blue - b) * (e.blue - b);
        // The strict comparison is what keeps the lowest index on a tie. The largest possible
        // distance, 3 * 255 * 255 = 195075, lies well below the starting value, so entry 0 is
        // always taken first.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// The low bits of each channel are dropped without rounding: red 255, green 128, blue 8 gives 31,
// 32, 1, packed as 0xFC01.
std::uint16_t To565(const PaletteEntry& e)
{
    return static_cast<std::uint16_t>((e.red >> 3) << 11 | (e.green >> 2) << 5 | (e.blue >> 3));
}

// A blend factor as offset + slope * alpha in 32nds; a factor the device does not know draws as
// the state's default.
void BlendWeight(std::uint32_t factor, std::uint32_t fallback, std::int32_t& offset, std::int32_t& slope)
{
    switch (factor) {
    case blend::kZero:
        offset = 0;
        slope = 0;
        return;
    case blend::kOne:
        offset = 32;
        slope = 0;
        return;
    case blend::kSourceAlpha:
        offset = 0;
        slope = 1;
        return;
    case blend::kInverseSourceAlpha:
        offset = 32;
        slope = -1;
        return;
    default:
        // The fallback has to be one of the four factors above, or this call would repeat without
        // end. Prepare passes kOne and kZero.
        BlendWeight(fallback, fallback, offset, slope);
    }
}

// `count` 16-bit values from `first` set to `value`: a byte fill when both its bytes are the same
// (the far depth, black), else four values a store.
void Fill16(std::uint16_t* first, std::size_t count, std::uint16_t value)
{
    if ((value >> 8) == (value & 0xFF)) {
        std::memset(first, value & 0xFF, count * sizeof value);
        return;
    }
    // The multiplication repeats the value in all four 16-bit lanes: 0x1234 becomes
    // 0x1234123412341234. The copy by memcpy lets a run start at any pixel, also one that is not
    // aligned to eight bytes.
    const std::uint64_t four = value * 0x0001000100010001ull;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        std::memcpy(first + i, &four, sizeof four);
    for (; i < count; ++i)
        first[i] = value;
}

// Calls `triangle` with three vertex numbers at a time. An empty index span means the vertices are
// taken in order. Leftovers are dropped: seven vertices give 0-1-2 and 3-4-5, and vertex 6 is not
// used.
template <typename Triangle>
void ForEachTriangle(std::size_t vertexCount, std::span<const std::uint16_t> indices, Triangle triangle)
{
    if (indices.empty()) {
        for (std::size_t i = 0; i + 2 < vertexCount + 0 && i + 3 <= vertexCount; i += 3)
            triangle(i, i + 1, i + 2);
    } else {
        for (std::size_t i = 0; i + 3 <= indices.size(); i += 3)
            triangle(indices[i], indices[i + 1], indices[i + 2]);
    }
}

} // namespace

// The slot's texels spread (see RasterTexture::Format::Spread565) inside a border of one texel
// that repeats the nearest edge texel (see RasterTexture::clampedBorder), made again when the
// surface's pixels may have changed since.
const std::vector<std::uint32_t>& DrawPipeline::SpreadTexels(Device3D::TextureSlot& slot)
{
    const MemorySurface& surface = *slot.surface;
    const std::size_t width = surface.Width(), height = surface.Height();
    const std::size_t pitch = width + 2;
    // Both conditions must hold to reuse the texels. An emptied vector cannot pass, since even a 1
    // x 1 texture needs 3 x 3 = 9 entries.
    if (slot.spread.size() == pitch * (height + 2) && slot.spreadFrom == surface.Generation())
        return slot.spread;
    slot.spread.resize(pitch * (height + 2));
    for (std::size_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(surface.Pixels().data() + y * surface.Pitch());
        std::uint32_t* out = slot.spread.data() + (y + 1) * pitch;
        // The texel is doubled into both halves, then masked so that blue stays in bits 0-4, red
        // in bits 11-15 and green only in bits 21-26. Each channel has at least five clear bits
        // above it, room for a weight of up to 32 to be applied to all three in one
        // multiplication. Pure green, 0x07E0, becomes 0x07E00000.
        for (std::size_t x = 0; x < width; ++x)
            out[x + 1] = (row[x] | std::uint32_t { row[x] } << 16) & 0x07E0F81Fu;
        out[0] = out[1];
        out[width + 1] = out[width];
    }
    // The top and bottom rows are copied after the side columns are filled, so the four corners of
    // the border also get their nearest texel.
    std::copy_n(slot.spread.data() + pitch, pitch, slot.spread.data());
    std::copy_n(slot.spread.data() + height * pitch, pitch, slot.spread.data() + (height + 1) * pitch);
    slot.spreadFrom = surface.Generation();
    return slot.spread;
}

// Rebuilds everything a draw needs from the device's current states. False means the viewport does
// not touch the target, and the caller must then draw nothing, as the fields after the clip are
// not filled in.
bool DrawPipeline::Prepare()
{
    MemorySurface& target = *device_.target_;
    const auto state = [this](RenderState s) { return device_.renderStates_[static_cast<std::uint32_t>(s)]; };
    const PixelFormat format = target.Format();
    setup_ = {};
    setup_.target = format.Palettised()   ? RasterSetup::Target::Palette8
        : format == PixelFormat::Rgb555() ? RasterSetup::Target::Rgb555
                                          : RasterSetup::Target::Rgb565;
    setup_.bits = target.Pixels().data();
    setup_.pitch = target.Pitch();
    setup_.depth = device_.depth_.data();
    setup_.depthPitch = static_cast<std::int32_t>(target.Width());

    // The viewport: its rectangle cut to the target, and how projected space maps onto it.
    ViewportRecord record;
    record.width = target.Width();
    record.height = target.Height();
    if (device_.current_ && device_.current_->recordSet_)
        record = device_.current_->record_;
    // The sum is made in 64 bits because x + width can pass the 32-bit range and wrap to a small
    // number.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t { record.x } + record.width, target.Width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t { record.y } + record.height, target.Height());
    // The left and top edges are limited to the target too, which also makes them fit a signed
    // value. With x 700 on a 640 wide target both left and right become 640, and the rectangle is
    // empty.
    clip_ = { static_cast<std::int32_t>(std::min<std::uint32_t>(record.x, target.Width())),
        static_cast<std::int32_t>(std::min<std::uint32_t>(record.y, target.Height())), static_cast<std::int32_t>(right),
        static_cast<std::int32_t>(bottom) };
    if (clip_.Empty())
        return false;
    setup_.clipLeft = clip_.left;
    setup_.clipTop = clip_.top;
    setup_.clipRight = clip_.right;
    setup_.clipBottom = clip_.bottom;
    // The scale comes from the viewport's full size and not from the cut rectangle, so a viewport
    // hanging over the edge shows part of the picture instead of a squeezed one. With x 0, width
    // 640, clipX -1 and clipWidth 2, scale and offset are both 320: -1 lands on 0 and 1 on 640.
    mapping_.scaleX = static_cast<float>(record.width) / record.clipWidth;
    mapping_.offsetX = static_cast<float>(record.x) - record.clipX * mapping_.scaleX;
    mapping_.scaleY = static_cast<float>(record.height) / record.clipHeight;
    // Projected y points up and screen y down, so clipY is added here and y is subtracted when a
    // vertex is projected. With y 0, height 480, clipY 1 and clipHeight 2, projected 1 lands on
    // row 0.
    mapping_.offsetY = static_cast<float>(record.y) + record.clipY * mapping_.scaleY;
    mapping_.minZ = record.minZ;
    mapping_.rangeZ = record.maxZ - record.minZ;

    setup_.zTest = state(RenderState::ZEnable) != 0;
    // Depth is written only while the depth test is on, whatever ZWriteEnable says.
    setup_.zWrite = setup_.zTest && state(RenderState::ZWriteEnable) != 0;
    setup_.flat = state(RenderState::ShadeMode) == shade::kFlat;
    setup_.specular = state(RenderState::SpecularEnable) != 0;
    cullMode_ = state(RenderState::CullMode);
    perspectiveTexture_ = state(RenderState::TexturePerspective) != 0;
    setup_.linear = state(RenderState::TextureMag) == filter::kLinear;
    setup_.clamp = state(RenderState::TextureAddress) == address::kClamp;
    // 8-bit targets hold palette indices, which do not mix.
    setup_.blend = state(RenderState::AlphaBlendEnable) != 0 && setup_.target != RasterSetup::Target::Palette8;
    if (setup_.blend) {
        BlendWeight(state(RenderState::SourceBlend), blend::kOne, setup_.sourceOffset, setup_.sourceSlope);
        BlendWeight(state(RenderState::DestinationBlend), blend::kZero, setup_.targetOffset, setup_.targetSlope);
    }

    // The texture: read in place from its surface.
    setup_.texture = nullptr;
    // Handle 0 and a released texture both give null here, and the polygons are then drawn
    // untextured.
    const Device3D::TextureSlot* slot = device_.FindTexture(state(RenderState::TextureHandle));
    if (slot) {
        const MemorySurface& surface = *slot->surface;
        const PixelFormat textureFormat = surface.Format();
        const bool palettised = textureFormat.Palettised();
        // A 16-bit texture has no palette indices to offer an 8-bit target, so it is left out and
        // the draw goes on untextured.
        if (setup_.target != RasterSetup::Target::Palette8 || palettised) {
            texture_.bits = surface.Pixels().data();
            texture_.pitch = surface.Pitch();
            texture_.width = static_cast<std::int32_t>(surface.Width());
            texture_.height = static_cast<std::int32_t>(surface.Height());
            texture_.format = palettised                 ? RasterTexture::Format::Palette8
                : textureFormat == PixelFormat::Rgb555() ? RasterTexture::Format::Rgb555
                                                         : RasterTexture::Format::Rgb565;
            texture_.clampedBorder = false;
            // Linear filtering into a 16-bit target reads RGB565 texels spread once per texture.
            if (setup_.linear && texture_.format == RasterTexture::Format::Rgb565
                && setup_.target != RasterSetup::Target::Palette8) {
                // FindTexture gives a const slot, so its position in the list is used to reach the
                // same slot for writing.
                const std::vector<std::uint32_t>& spread
                    = SpreadTexels(device_.textures_[slot - device_.textures_.data()]);
                // The pitch is in bytes, four per texel. The start moves past one border row and
                // one border texel, so that (0, 0) is the first real texel and the coordinates -1
                // and width or height still land inside the buffer. A 64 wide texture has a pitch
                // of 264 and starts at byte 268.
                texture_.pitch = (texture_.width + 2) * 4;
                texture_.bits = reinterpret_cast<const std::uint8_t*>(spread.data()) + texture_.pitch + 4;
                texture_.format = RasterTexture::Format::Spread565;
                texture_.clampedBorder = true;
            }
            // The palette is converted again for each draw, so a changed palette shows at once.
            // Without a palette all texels come out black.
            if (palettised && setup_.target != RasterSetup::Target::Palette8) {
                const Palette* palette = surface.GetPalette().get();
                for (int i = 0; i < 256; ++i)
                    texture_.palette565[i] = palette ? To565(palette->entries[i]) : 0;
            }
            // The key range starts beyond the largest 16-bit texel, so it matches nothing until a
            // real key replaces it.
            texture_.keyLow = 0x10000;
            texture_.keySpan = 0;
            const auto key = surface.GetColorKey();
            // A key whose high end is below its low end is ignored, as the unsigned subtraction
            // would wrap to a huge span. A key from 4 to 6 is stored as low 4, span 2.
            if (state(RenderState::ColourKeyEnable) != 0 && key && key->high >= key->low) {
                texture_.keyLow = key->low;
                texture_.keySpan = key->high - key->low;
            }
            setup_.texture = &texture_;
        }
    }
    return true;
}

void DrawPipeline::DrawTransformed(std::span<const TLVertex> vertices, std::span<const std::uint16_t> indices)
{
    if (!Prepare())
        return;
    // The buffer only grows and is reused by later draws, so its size says nothing about how many
    // vertices belong to this one.
    if (vertices_.size() < vertices.size())
        vertices_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const TLVertex& in = vertices[i];
        PolyVertex& out = vertices_[i];
        out.x = in.x;
        out.y = in.y;
        out.z = in.z;
        // The caller's reciprocal w goes into w, the same form that projection leaves for
        // untransformed vertices, so DrawPolygon can treat both alike.
        out.w = in.rhw;
        UnpackColour(in.colour, &out.attr[PolyVertex::kR]);
        UnpackColour(in.specular, &out.attr[PolyVertex::kSpecularR]);
        out.attr[PolyVertex::kU] = in.tu;
        out.attr[PolyVertex::kV] = in.tv;
    }
    ForEachTriangle(vertices.size(), indices, [this](std::size_t i0, std::size_t i1, std::size_t i2) {
        // The corners are copied because DrawPolygon changes them when it cuts, while vertices_
        // may serve other triangles through shared indices.
        ClippedPolygon& polygon = polygon_;
        polygon[0] = vertices_[i0];
        polygon[1] = vertices_[i1];
        polygon[2] = vertices_[i2];
        if (!Finite(polygon[0]) || !Finite(polygon[1]) || !Finite(polygon[2]))
            return;
        // Flat shading gives all corners the first one's colours. The eight floats are the diffuse
        // and then the specular channels, which must stay next to each other in attr.
        if (setup_.flat)
            for (int corner = 1; corner < 3; ++corner)
                std::copy_n(&polygon[0].attr[PolyVertex::kR], 8, &polygon[corner].attr[PolyVertex::kR]);
        DrawPolygon(polygon, 3);
    });
}

void DrawPipeline::DrawUntransformed(std::span<const Vertex> vertices, std::span<const std::uint16_t> indices)
{
    if (!Prepare())
        return;
    const auto& transforms = device_.transforms_;
    const Matrix4& world = transforms[static_cast<std::uint32_t>(TransformState::World)];
    // Vectors are rows multiplied from the left, so world comes first and projection last.
    // Changing the order changes the result.
    const Matrix4 all = Multiply(Multiply(world, transforms[static_cast<std::uint32_t>(TransformState::View)]),
        transforms[static_cast<std::uint32_t>(TransformState::Projection)]);

    // Lighting, with the same formula as the engine's own vertex pipeline (Lighting.h): normals
    // turned into world space by the world matrix and normalised, lights from the viewport in order.
    const auto lightState = [this](LightState s) { return device_.lightStates_[static_cast<std::uint32_t>(s)]; };
    const MaterialRecord* material = device_.renderer_.FindMaterial(lightState(LightState::Material));
    // The lights are copied anew for each draw. A handle the renderer does not find is skipped,
    // and without a current viewport only the ambient light and the material are used.
    lights_.clear();
    if (device_.current_)
        for (LightHandle handle : device_.current_->Lights())
            if (const LightRecord* light = device_.renderer_.FindLight(handle))
                lights_.push_back(*light);
    lighting_.Prepare(lightState(LightState::Ambient), material ? *material : MaterialRecord {}, lights_);
    const auto& w = world.m;
    // When the upper 3 x 3 part of the world matrix is exactly the identity, normals are used as
    // given and keep their length. Otherwise they are turned and brought to length 1.
    const bool rotates = !(w[0][0] == 1 && w[0][1] == 0 && w[0][2] == 0 && w[1][0] == 0 && w[1][1] == 1 && w[1][2] == 0
        && w[2][0] == 0 && w[2][1] == 0 && w[2][2] == 1);

    if (vertices_.size() < vertices.size())
        vertices_.resize(vertices.size());
    const auto& m = all.m;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& in = vertices[i];
        PolyVertex& out = vertices_[i];
        // The position counts as having a fourth coordinate of 1, so the matrix's last row is
        // added unscaled. The result is still in clip space, before the division by w.
        out.x = in.x * m[0][0] + in.y * m[1][0] + in.z * m[2][0] + m[3][0];
        out.y = in.x * m[0][1] + in.y * m[1][1] + in.z * m[2][1] + m[3][1];
        out.z = in.x * m[0][2] + in.y * m[1][2] + in.z * m[2][2] + m[3][2];
        out.w = in.x * m[0][3] + in.y * m[1][3] + in.z * m[2][3] + m[3][3];
        Vector3f normal { in.nx, in.ny, in.nz };
        if (rotates) {
            normal = { in.nx * w[0][0] + in.ny * w[1][0] + in.nz * w[2][0],
                in.nx * w[0][1] + in.ny * w[1][1] + in.nz * w[2][1],
                in.nx * w[0][2] + in.ny * w[1][2] + in.nz * w[2][2] };
            const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            // A zero normal stays zero, because dividing by its length would give values that are
            // not numbers.
            if (length > 0)
                normal = { normal.x / length, normal.y / length, normal.z / length };
        }
        UnpackColour(lighting_.Colour(normal), &out.attr[PolyVertex::kR]);
        std::fill_n(&out.attr[PolyVertex::kSpecularR], 4, 0.0f);
        out.attr[PolyVertex::kU] = in.tu;
        out.attr[PolyVertex::kV] = in.tv;
    }
    ForEachTriangle(vertices.size(), indices, [this](std::size_t i0, std::size_t i1, std::size_t i2) {
        const PolyVertex& a = vertices_[i0];
        const PolyVertex& b = vertices_[i1];
        const PolyVertex& c = vertices_[i2];
        if (!Finite(a) || !Finite(b) || !Finite(c))
            return;
        ClippedPolygon polygon;
        // Clipping has to come before the division, because points at or behind the eye have no
        // usable 1/w. Two planes can turn the three corners into as many as five.
        const std::size_t count = ClipNearFar(a, b, c, polygon);
        for (std::size_t i = 0; i < count; ++i) {
            PolyVertex& v = polygon[i];
            // Written this way the test also rejects a w that is not a number. One such corner
            // drops the whole triangle.
            if (!(v.w > 0))
                return;
            const float rhw = 1.0f / v.w;
            // With the offset and scale of 320 from a 640 wide viewport, x 1 and w 2 give 320 + 1
            // * 0.5 * 320 = 480.
            v.x = mapping_.offsetX + v.x * rhw * mapping_.scaleX;
            v.y = mapping_.offsetY - v.y * rhw * mapping_.scaleY;
            v.z = mapping_.minZ + v.z * rhw * mapping_.rangeZ;
            v.w = rhw;
            // A very small w can still make the projected values overflow, so they are tested
            // again after the division.
            if (!Finite(v))
                return;
            // The colours come from the original first vertex, since clipping may have removed it
            // or made new corners with mixed colours.
            if (setup_.flat)
                std::copy_n(&a.attr[PolyVertex::kR], 8, &v.attr[PolyVertex::kR]);
        }
        if (count >= 3)
            DrawPolygon(polygon, count);
    });
}

// Takes a convex polygon in screen space with 1/w in w, and may change its corners and their
// number. Everything that follows the screen position, for both kinds of vertices, happens here.
void DrawPipeline::DrawPolygon(ClippedPolygon& polygon, std::size_t count)
{
    // Orientation on screen (y down): positive when the corners run clockwise.
    double area = 0;
    // The sum is twice the signed area. Double holds each product of two floats exactly, which
    // keeps the sign right for thin triangles. Corners (0,0), (10,0), (0,10) give 100, clockwise
    // on screen.
    for (std::size_t i = 0; i < count; ++i) {
        const PolyVertex& p = polygon[i];
        const PolyVertex& q = polygon[(i + 1) % count];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // A polygon without area has no orientation and covers nothing, so it ends here before the
    // culling test.
    if (!(area != 0))
        return;
    if ((cullMode_ == cull::kClockwise && area > 0) || (cullMode_ == cull::kCounterClockwise && area < 0))
        return;
    const int orientation = area > 0 ? 1 : -1;
    const bool toPaletteRasteriser
        = setup_.target == RasterSetup::Target::Palette8 && device_.paletteRasteriser_ != nullptr;
    // Coordinates beyond the guard band are cut here. A polygon within it goes on uncut to the
    // device's own rasteriser, which gets the clip edges through setup_.
    bool outside = false;
    for (std::size_t i = 0; i < count; ++i)
        outside = outside || std::fabs(polygon[i].x) > kGuardBand || std::fabs(polygon[i].y) > kGuardBand;
    if (outside || toPaletteRasteriser) {
        // Cut to the viewport in screen space: texture coordinates go over as u/w and v/w, which
        // are linear on the screen, so the cut keeps perspective.
        bool positive = true;
        // Transformed vertices can bring any value in w. If one is zero or negative, the
        // coordinates are cut as they are, since the division afterwards could fail. With all of
        // them positive, cut points have a positive w too. Halfway between u 0, w 1 and u 8, w
        // 0.5, the products 0 and 4 give 2, and 2 / 0.75 is about 2.67 instead of 4.
        for (std::size_t i = 0; i < count; ++i)
            positive = positive && polygon[i].w > 0;
        if (positive)
            for (std::size_t i = 0; i < count; ++i) {
                polygon[i].attr[PolyVertex::kU] *= polygon[i].w;
                polygon[i].attr[PolyVertex::kV] *= polygon[i].w;
            }
        count = ClipToRectangle(polygon, count, static_cast<float>(clip_.left), static_cast<float>(clip_.top),
            static_cast<float>(clip_.right), static_cast<float>(clip_.bottom));
        if (positive)
            for (std::size_t i = 0; i < count; ++i) {
                polygon[i].attr[PolyVertex::kU] /= polygon[i].w;
                polygon[i].attr[PolyVertex::kV] /= polygon[i].w;
            }
        // Cutting may leave nothing inside the viewport.
        if (count < 3)
            return;
    }
    if (toPaletteRasteriser) {
        HandToPaletteRasteriser(polygon, count, orientation);
        return;
    }
    // Perspective needs a positive w at each corner; otherwise this polygon is textured without
    // it. The choice is made per polygon, so one bad corner does not affect the rest of the list.
    setup_.perspective = perspectiveTexture_;
    for (std::size_t i = 0; i < count; ++i)
        setup_.perspective = setup_.perspective && polygon[i].w > 0;
    // An untextured polygon on an 8-bit target has a single index, so the palette is searched once
    // for it and not for each pixel.
    if (setup_.target == RasterSetup::Target::Palette8 && !setup_.texture)
        setup_.flatIndex
            = NearestIndex(device_.target_->GetPalette().get(), PackColour(&polygon[0].attr[PolyVertex::kR]));
    // The polygon is drawn as a fan around corner 0: five corners give 0-1-2, 0-2-3 and 0-3-4. As
    // it is convex, each part has the orientation of the whole.
    for (std::size_t i = 1; i + 1 < count; ++i)
        RasteriseTriangle(setup_, polygon[0], polygon[i], polygon[i + 1], orientation);
}

// Passes on a polygon that DrawPolygon has already culled and cut to the viewport. The target,
// texture view and vertices are built for this one call and point into the surfaces and handOver_.
void DrawPipeline::HandToPaletteRasteriser(ClippedPolygon& polygon, std::size_t count, int)
{
    handOver_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PolyVertex& v = polygon[i];
        // Transformed vertices are not clipped in depth, so z is brought into 0..1 here.
        handOver_[i] = { v.x, v.y, std::clamp(v.z, 0.0f, 1.0f), v.w, PackColour(&v.attr[PolyVertex::kR]),
            PackColour(&v.attr[PolyVertex::kSpecularR]), v.attr[PolyVertex::kU], v.attr[PolyVertex::kV] };
    }
    MemorySurface& target = *device_.target_;
    const PaletteTarget paletteTarget { target.Pixels().data(), target.Pitch(), target.Width(), target.Height() };
    TextureView view;
    if (setup_.texture) {
        // The slot is looked up again because texture_ holds neither the surface's own format nor
        // its palette and colour key. It is there, since Prepare set setup_.texture from the same
        // handle in this draw.
        const Device3D::TextureSlot* slot
            = device_.FindTexture(device_.renderStates_[static_cast<std::uint32_t>(RenderState::TextureHandle)]);
        // On an 8-bit target Prepare takes only palettised textures and makes no spread copy, so
        // these are the surface's own pixels and pitch.
        view = { texture_.bits, texture_.pitch, static_cast<std::uint32_t>(texture_.width),
            static_cast<std::uint32_t>(texture_.height), slot->surface->Format(), slot->surface->GetPalette().get(),
            slot->surface->GetColorKey() };
    }
    // The colour key goes over as the surface has it, with its switch kept separately in the
    // state.
    const PolygonState state { setup_.flat ? shade::kFlat : shade::kGouraud, setup_.zTest, setup_.zWrite,
        device_.renderStates_[static_cast<std::uint32_t>(RenderState::ColourKeyEnable)] != 0 };
    device_.paletteRasteriser_->DrawPolygon(paletteTarget, clip_, handOver_, setup_.texture ? &view : nullptr, state);
}

// Works from the viewport it is given, which need not be the current one, and does not use the
// setup that Prepare makes. The target and the depth buffer are cleared independently, as the
// flags ask.
void DrawPipeline::Clear(const Viewport3D& viewport, std::span<const SurfaceRect> rects, std::uint32_t flags)
{
    MemorySurface& target = *device_.target_;
    const ViewportRecord& record = viewport.record_;
    // A viewport without a record of its own clears within the whole target. Otherwise its
    // rectangle is cut to the target in the same way as in Prepare.
    SurfaceRect area { 0, 0, static_cast<std::int32_t>(target.Width()), static_cast<std::int32_t>(target.Height()) };
    if (viewport.recordSet_) {
        area.left = static_cast<std::int32_t>(std::min<std::uint32_t>(record.x, target.Width()));
        area.top = static_cast<std::int32_t>(std::min<std::uint32_t>(record.y, target.Height()));
        area.right = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t { record.x } + record.width, target.Width()));
        area.bottom = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t { record.y } + record.height, target.Height()));
    }
    // Without a background material the clear value stays 0.
    std::uint32_t pixel = 0;
    const PixelFormat format = target.Format();
    if (const MaterialRecord* background = device_.renderer_.FindMaterial(viewport.GetBackground())) {
        // Only the diffuse colour counts, without any lighting. Half grey, 0.5 in each channel,
        // becomes 127 and then 0x7BEF in RGB565.
        const float colour[4] = { background->diffuse.r * 255.0f, background->diffuse.g * 255.0f,
            background->diffuse.b * 255.0f, 255.0f };
        const std::uint32_t argb = PackColour(colour);
        const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        if (format.Palettised())
            pixel = NearestIndex(target.GetPalette().get(), argb);
        else if (format == PixelFormat::Rgb555())
            pixel = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        else
            pixel = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    }
    const std::int32_t width = static_cast<std::int32_t>(target.Width());
    for (const SurfaceRect& rect : rects) {
        // Each rectangle is cut to the viewport's area, so negative or oversized ones from the
        // caller cannot reach outside the buffers.
        const SurfaceRect cut { std::max(rect.left, area.left), std::max(rect.top, area.top),
            std::min(rect.right, area.right), std::min(rect.bottom, area.bottom) };
        if (cut.Empty())
            continue;
        for (std::int32_t y = cut.top; y < cut.bottom; ++y) {
            if (flags & clear::kTarget) {
                // Surface rows are a pitch in bytes apart, while the depth rows further down are
                // exactly one target width of entries apart.
                std::uint8_t* row = target.Pixels().data() + static_cast<std::ptrdiff_t>(y) * target.Pitch();
                if (format.Palettised())
                    std::fill(row + cut.left, row + cut.right, static_cast<std::uint8_t>(pixel));
                else
                    Fill16(reinterpret_cast<std::uint16_t*>(row) + cut.left, static_cast<std::size_t>(cut.Width()),
                        static_cast<std::uint16_t>(pixel));
            }
            if (flags & clear::kZBuffer) {
                std::uint16_t* row = device_.depth_.data() + static_cast<std::ptrdiff_t>(y) * width;
                Fill16(row + cut.left, static_cast<std::size_t>(cut.Width()), 0xFFFF);
            }
        }
        // The palette rasteriser is told once per rectangle, with the cut area, after the device's
        // own depth rows are filled. Empty rectangles are not reported to it.
        if ((flags & clear::kZBuffer) && device_.paletteRasteriser_ && format.Palettised())
            device_.paletteRasteriser_->ClearDepth(cut);
    }
}

} // namespace platform
