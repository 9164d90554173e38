/*
 * Records the draw calls of a 3D device as a self-contained frame and moves such frames to and
 * from a binary file. OnDraw copies geometry, transforms, states and textures out of the device,
 * so the frame does not depend on it afterwards. The file is a run of little-endian 32-bit words
 * without field tags, so each write function and its read counterpart must handle the same fields
 * in the same order. Textures come before draws, because a draw names its texture by position and
 * the reader checks that position at once.
 */
#include "tests/support/FrameCapture.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/d3d/Renderer3D.h"
#include "tests/support/FileBytes.h"

#include <algorithm>
#include <bit>
#include <fstream>

namespace testsupport {

namespace {

// Stored with the low byte first, so the file begins with the letters in reading order.
constexpr std::uint32_t kMagic = 0x4D52465A; // "ZFRM"
// The reader accepts this value alone, so a change to the layout needs a new one.
constexpr std::uint32_t kVersion = 1;
// Bounds that a frame of the game stays far below; a file past them is refused before anything
// is allocated for it.
constexpr std::uint32_t kMaxItems = 1 << 20;
constexpr std::uint32_t kMaxTextureSide = platform::Device3D::kMaxTextureSide;

// Makes a copy that shares nothing with the source, so later drawing into the surface or changes
// to its palette leave the recorded frame as it was.
std::shared_ptr<platform::MemorySurface> CopySurface(const platform::MemorySurface& source)
{
    auto copy = std::make_shared<platform::MemorySurface>(source.Width(), source.Height(), source.Format());
    const std::size_t rowBytes = std::size_t { source.Width() } * source.Format().BytesPerPixel();
    // Copied row by row, because the two surfaces may have different pitches; only the pixels of a
    // row are taken, not its padding.
    for (std::uint32_t y = 0; y < source.Height(); ++y)
        std::copy_n(source.Pixels().data() + y * source.Pitch(), rowBytes, copy->Pixels().data() + y * copy->Pitch());
    copy->SetColorKey(source.GetColorKey());
    if (source.GetPalette())
        copy->SetPalette(std::make_shared<platform::Palette>(*source.GetPalette()));
    return copy;
}

class Writer {
public:
    void U32(std::uint32_t value) { platform::AppendLE32(bytes, value); }
    // The bits are kept as they are, so a value comes back exactly, with no rounding through text.
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void Matrix(const platform::Matrix4& m)
    {
        for (const auto& row : m.m)
            for (float value : row)
                F32(value);
    }
    void Colour(const platform::ColourValue& c)
    {
        for (float value : { c.r, c.g, c.b, c.a })
            F32(value);
    }
    void Vector(const platform::Vector3f& v)
    {
        for (float value : { v.x, v.y, v.z })
            F32(value);
    }
    std::vector<std::uint8_t> bytes;
};

// Takes words from the bytes in order and remembers the first failure for good. A read past the
// end answers 0, so callers may read a group of fields and test Ok() once afterwards. It holds a
// reference, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes)
        : bytes_(bytes)
    {
    }
    std::uint32_t U32()
    {
        // The position never passes the size, so the subtraction cannot wrap. With 10 bytes, two
        // words are read and the third read fails, as only 2 bytes are left.
        if (bytes_.size() - pos_ < 4) {
            ok_ = false;
            return 0;
        }
        pos_ += 4;
        return platform::LoadLE32(bytes_.data() + pos_ - 4);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    // A count no larger than `limit`; a larger one fails the read and answers 0.
    std::uint32_t Count(std::uint32_t limit)
    {
        const std::uint32_t n = U32();
        if (n > limit)
            ok_ = false;
        // Answers 0 after any earlier failure too, so a loop over the count does not run on bad
        // data.
        return ok_ ? n : 0;
    }
    void Matrix(platform::Matrix4& m)
    {
        for (auto& row : m.m)
            for (float& value : row)
                value = F32();
    }
    void Colour(platform::ColourValue& c)
    {
        for (float* value : { &c.r, &c.g, &c.b, &c.a })
            *value = F32();
    }
    void Vector(platform::Vector3f& v)
    {
        for (float* value : { &v.x, &v.y, &v.z })
            *value = F32();
    }
    bool Ok() const { return ok_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The order of the fields here is the file's layout; ReadLight must follow it word for word.
void WriteLight(Writer& out, const platform::LightRecord& light)
{
    out.U32(static_cast<std::uint32_t>(light.type));
    out.Colour(light.colour);
    out.Vector(light.position);
    out.Vector(light.direction);
    for (float value : { light.range, light.falloff, light.attenuation0, light.attenuation1, light.attenuation2,
             light.theta, light.phi })
        out.F32(value);
    out.U32(light.flags);
}

void ReadLight(Reader& in, platform::LightRecord& light)
{
    light.type = static_cast<platform::LightType>(in.U32());
    in.Colour(light.colour);
    in.Vector(light.position);
    in.Vector(light.direction);
    for (float* value : { &light.range, &light.falloff, &light.attenuation0, &light.attenuation1, &light.attenuation2,
             &light.theta, &light.phi })
        *value = in.F32();
    light.flags = in.U32();
}

// Every pixel takes a whole word in the file, whatever its depth. The pitch is not stored, since
// the reader's surface has its own.
void WriteTexture(Writer& out, const platform::MemorySurface& texture)
{
    const platform::PixelFormat format = texture.Format();
    for (std::uint32_t value :
        { texture.Width(), texture.Height(), format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask })
        out.U32(value);
    const auto key = texture.GetColorKey();
    // The flag and both bounds are written even without a key, so the words that follow keep a
    // fixed place. The palette differs: its entries follow only when its flag is 1.
    out.U32(key.has_value());
    out.U32(key ? key->low : 0);
    out.U32(key ? key->high : 0);
    const auto& palette = texture.GetPalette();
    out.U32(palette != nullptr);
    // Red goes in the lowest byte: red 1, green 2, blue 3 and flags 4 give 0x04030201. The flags
    // are widened to unsigned first, because a value of 128 or more shifted by 24 does not fit an
    // int.
    if (palette)
        for (const platform::PaletteEntry& e : palette->entries)
            out.U32(std::uint32_t { e.red } | e.green << 8 | e.blue << 16 | std::uint32_t { e.flags } << 24);
    for (std::uint32_t y = 0; y < texture.Height(); ++y)
        for (std::uint32_t x = 0; x < texture.Width(); ++x) {
            const std::uint8_t* p = texture.Pixels().data() + y * texture.Pitch() + x * format.BytesPerPixel();
            out.U32(format.Palettised() ? p[0] : platform::LoadLE16(p));
        }
}

// Answers null with `error` set when the size or format is refused. A file that ends within the
// pixels still gives a surface, filled up with zeros; the caller notices through Ok().
std::shared_ptr<platform::MemorySurface> ReadTexture(Reader& in, std::string& error)
{
    const std::uint32_t width = in.U32();
    const std::uint32_t height = in.U32();
    platform::PixelFormat format;
    format.bitsPerPixel = in.U32();
    format.redMask = in.U32();
    format.greenMask = in.U32();
    format.blueMask = in.U32();
    // Checked before the surface is made, so a damaged size cannot cause a huge allocation. Only 8
    // and 16 bits pass, as the pixel loop below knows only one-byte and two-byte pixels.
    if (!in.Ok() || width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide
        || (format.bitsPerPixel != 8 && format.bitsPerPixel != 16)) {
        error = "a texture of a size or format out of range";
        return nullptr;
    }
    auto texture = std::make_shared<platform::MemorySurface>(width, height, format);
    const bool keyed = in.U32() != 0;
    // Values in braces are evaluated from left to right, so the two words are read in file order.
    // They are read even when no key is set, to stay in step with the writer.
    const platform::ColorKey key { in.U32(), in.U32() };
    if (keyed)
        texture->SetColorKey(key);
    if (in.U32() != 0) {
        auto palette = std::make_shared<platform::Palette>();
        for (platform::PaletteEntry& e : palette->entries) {
            const std::uint32_t v = in.U32();
            e = { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 24) };
        }
        texture->SetPalette(palette);
    }
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = texture->Pixels().data() + y * texture->Pitch() + x * format.BytesPerPixel();
            const std::uint32_t value = in.U32();
            if (format.Palettised())
                p[0] = static_cast<std::uint8_t>(value);
            else
                platform::StoreLE16(p, static_cast<std::uint16_t>(value));
        }
    return texture;
}

// The first word tells which of the two vertex forms follows. Both take 8 words a vertex, but the
// transformed form holds two colours as integers among its floats.
void WriteDraw(Writer& out, const CapturedDraw& draw)
{
    out.U32(draw.transformed);
    const std::size_t count = draw.transformed ? draw.tl.size() : draw.vertices.size();
    out.U32(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        if (draw.transformed) {
            const platform::TLVertex& v = draw.tl[i];
            for (float value : { v.x, v.y, v.z, v.rhw })
                out.F32(value);
            out.U32(v.colour);
            out.U32(v.specular);
            out.F32(v.tu);
            out.F32(v.tv);
        } else {
            const platform::Vertex& v = draw.vertices[i];
            for (float value : { v.x, v.y, v.z, v.nx, v.ny, v.nz, v.tu, v.tv })
                out.F32(value);
        }
    }
    out.U32(static_cast<std::uint32_t>(draw.indices.size()));
    for (std::uint16_t index : draw.indices)
        out.U32(index);
    out.Matrix(draw.world);
    out.Matrix(draw.view);
    out.Matrix(draw.projection);
    // The number of states is not stored, so adding one shifts everything behind it and makes
    // older files unreadable.
    for (std::uint32_t state : draw.renderStates)
        out.U32(state);
    out.U32(draw.ambient);
    out.U32(draw.lit);
    // The material is written for unlit draws as well, which keeps the tail of a draw the same
    // length.
    for (const platform::ColourValue* c :
        { &draw.material.diffuse, &draw.material.ambient, &draw.material.specular, &draw.material.emissive })
        out.Colour(*c);
    out.F32(draw.material.power);
    out.U32(draw.texture);
}

// Reads what WriteDraw wrote and checks each index and the texture against what the frame holds.
// False comes with `error` set and means a bad reference; a file that ends early can still give
// true, so the caller must test Ok() as well.
bool ReadDraw(Reader& in, CapturedDraw& draw, std::size_t textureCount, std::string& error)
{
    draw.transformed = in.U32() != 0;
    const std::uint32_t count = in.Count(kMaxItems);
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        if (draw.transformed) {
            platform::TLVertex v;
            for (float* value : { &v.x, &v.y, &v.z, &v.rhw })
                *value = in.F32();
            v.colour = in.U32();
            v.specular = in.U32();
            v.tu = in.F32();
            v.tv = in.F32();
            draw.tl.push_back(v);
        } else {
            platform::Vertex v;
            for (float* value : { &v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.tu, &v.tv })
                *value = in.F32();
            draw.vertices.push_back(v);
        }
    }
    const std::uint32_t indexCount = in.Count(kMaxItems);
    for (std::uint32_t i = 0; i < indexCount && in.Ok(); ++i) {
        const std::uint32_t index = in.U32();
        // Keeps every index within the draw's own vertices, so that users of the frame can look
        // them up directly: with 4 vertices, 3 passes and 4 is refused.
        if (index >= count) {
            error = "an index past the vertices of its draw";
            return false;
        }
        draw.indices.push_back(static_cast<std::uint16_t>(index));
    }
    in.Matrix(draw.world);
    in.Matrix(draw.view);
    in.Matrix(draw.projection);
    for (std::uint32_t& state : draw.renderStates)
        state = in.U32();
    draw.ambient = in.U32();
    draw.lit = in.U32() != 0;
    for (platform::ColourValue* c :
        { &draw.material.diffuse, &draw.material.ambient, &draw.material.specular, &draw.material.emissive })
        in.Colour(*c);
    draw.material.power = in.F32();
    draw.texture = in.U32();
    // The marker for no texture must be let through first, as it is not a position. Other values
    // must be below the number of textures already read.
    if (draw.texture != CapturedDraw::kNoTexture && draw.texture >= textureCount) {
        error = "a draw with a texture the frame does not hold";
        return false;
    }
    return true;
}

} // namespace

// Counts three corners to a triangle, taken from the indices if there are any, else from the
// vertices: 4 vertices with 6 indices are 2 triangles, 6 vertices without indices are 2 as well.
// The division is made per draw, so leftovers of separate draws do not add up.
std::size_t CapturedFrame::TriangleCount() const
{
    std::size_t count = 0;
    for (const CapturedDraw& draw : draws)
        count
            += (draw.indices.empty() ? (draw.transformed ? draw.tl.size() : draw.vertices.size()) : draw.indices.size())
            / 3;
    return count;
}

// Appends one draw to the frame. The device must have a target, whose size becomes that of the
// frame.
void FrameRecorder::OnDraw(const platform::Device3D& device, std::span<const platform::TLVertex> transformed,
    std::span<const platform::Vertex> untransformed, std::span<const std::uint16_t> indices)
{
    using namespace platform;
    frame.width = device.Target()->Width();
    frame.height = device.Target()->Height();
    // Size, viewport and lights belong to the frame, not to the draw. They are taken anew at each
    // call, so the last draw decides, and without the clearing the lights would pile up draw by
    // draw.
    frame.lights.clear();
    if (const auto& viewport = device.CurrentViewport()) {
        frame.viewport = viewport->GetViewport2();
        for (LightHandle handle : viewport->Lights())
            if (const LightRecord* light = device.Renderer().FindLight(handle))
                frame.lights.push_back(*light);
    }
    CapturedDraw draw;
    // The form is judged by which span has vertices; an empty transformed span means the other one
    // counts.
    draw.transformed = !transformed.empty();
    draw.tl.assign(transformed.begin(), transformed.end());
    draw.vertices.assign(untransformed.begin(), untransformed.end());
    draw.indices.assign(indices.begin(), indices.end());
    device.GetTransform(TransformState::World, draw.world);
    device.GetTransform(TransformState::View, draw.view);
    device.GetTransform(TransformState::Projection, draw.projection);
    for (std::uint32_t i = 0; i < kRenderStateCount; ++i)
        device.GetRenderState(static_cast<RenderState>(i), draw.renderStates[i]);
    device.GetLightState(LightState::Ambient, draw.ambient);
    std::uint32_t material = 0;
    device.GetLightState(LightState::Material, material);
    // Without a current material the draw keeps `lit` and the material at their initial values.
    if (const MaterialRecord* record = device.Renderer().FindMaterial(material)) {
        draw.lit = true;
        draw.material = *record;
        // Handles are numbers of the recording device and mean nothing once the frame is stored,
        // so this one is cleared.
        draw.material.texture = 0;
    }
    // Taken out before the state is cleared below; the draw refers to its texture by position in
    // the frame instead.
    const std::uint32_t handle = draw.renderStates[static_cast<std::uint32_t>(RenderState::TextureHandle)];
    draw.renderStates[static_cast<std::uint32_t>(RenderState::TextureHandle)] = 0;
    if (const auto surface = device.TextureSurface(handle)) {
        // A surface is copied at its first use and found again by its address: draws with surfaces
        // A, B, A get positions 0, 1, 0. The copy shows the surface as it was at that first use.
        // The index and the frame's textures must be reset together, or old positions would point
        // at the wrong copies.
        const auto [place, added] = textureIndex_.try_emplace(surface.get(), frame.textures.size());
        if (added)
            frame.textures.push_back(CopySurface(*surface));
        draw.texture = place->second;
    }
    frame.draws.push_back(std::move(draw));
}

// Builds the whole file in memory and writes it in one go. Each list is preceded by its count.
bool WriteCapturedFrame(const CapturedFrame& frame, const std::string& path)
{
    Writer out;
    for (std::uint32_t value : { kMagic, kVersion, frame.width, frame.height, frame.viewport.x, frame.viewport.y,
             frame.viewport.width, frame.viewport.height })
        out.U32(value);
    for (float value : { frame.viewport.clipX, frame.viewport.clipY, frame.viewport.clipWidth,
             frame.viewport.clipHeight, frame.viewport.minZ, frame.viewport.maxZ })
        out.F32(value);
    out.U32(static_cast<std::uint32_t>(frame.lights.size()));
    for (const platform::LightRecord& light : frame.lights)
        WriteLight(out, light);
    out.U32(static_cast<std::uint32_t>(frame.textures.size()));
    for (const auto& texture : frame.textures)
        WriteTexture(out, *texture);
    out.U32(static_cast<std::uint32_t>(frame.draws.size()));
    for (const CapturedDraw& draw : frame.draws)
        WriteDraw(out, draw);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
    // A failed open leaves the stream in a failed state, in which the write does nothing, so that
    // case answers false too.
    return static_cast<bool>(file);
}

// Fills `frame` from the file, or answers false with the reason in `error`. After a failure past
// the header, `frame` holds whatever was read up to then and should not be used.
bool ReadCapturedFrame(const std::string& path, CapturedFrame& frame, std::string& error)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    Reader in(bytes);
    // A file that cannot be read arrives as no bytes, so the first word is 0 and it is refused
    // here. The caller's frame is still untouched at this point.
    if (in.U32() != kMagic || in.U32() != kVersion) {
        error = "not a captured frame";
        return false;
    }
    frame = {};
    frame.width = in.U32();
    frame.height = in.U32();
    for (std::uint32_t* value : { &frame.viewport.x, &frame.viewport.y, &frame.viewport.width, &frame.viewport.height })
        *value = in.U32();
    for (float* value : { &frame.viewport.clipX, &frame.viewport.clipY, &frame.viewport.clipWidth,
             &frame.viewport.clipHeight, &frame.viewport.minZ, &frame.viewport.maxZ })
        *value = in.F32();
    // A side of 4096 is still accepted. A file cut off before the size reads as 0 and ends here as
    // well.
    if (frame.width == 0 || frame.height == 0 || frame.width > 4096 || frame.height > 4096) {
        error = "a frame size out of range";
        return false;
    }
    const std::uint32_t lights = in.Count(kMaxItems);
    // The loop also stops at the first failed read, so a large count in a short file does not grow
    // the list to that size.
    for (std::uint32_t i = 0; i < lights && in.Ok(); ++i)
        ReadLight(in, frame.lights.emplace_back());
    const std::uint32_t textures = in.Count(kMaxItems);
    for (std::uint32_t i = 0; i < textures && in.Ok(); ++i) {
        auto texture = ReadTexture(in, error);
        if (!texture)
            return false;
        frame.textures.push_back(std::move(texture));
    }
    const std::uint32_t draws = in.Count(kMaxItems);
    // The number of textures is final by now, which is what lets each draw's texture be checked as
    // it is read.
    for (std::uint32_t i = 0; i < draws && in.Ok(); ++i)
        if (!ReadDraw(in, frame.draws.emplace_back(), frame.textures.size(), error))
            return false;
    // Catches what the steps above let pass: fields read as 0 past the end, and counts over the
    // limit, which were taken as empty lists.
    if (!in.Ok()) {
        error = "the file ends early or holds a count out of range";
        return false;
    }
    return true;
}

} // namespace testsupport
