/*
 * Builds an artificial maze scene and draws it with the software 3D device. MazeView makes the
 * geometry, camera, light, materials and textures once, each texture both in RGB565 and as palette
 * indices. DeviceMazeRenderer picks one of the two sets by render mode and sets up the device in
 * its constructor. DrawFrame changes only texture, material and world transform and relies on the
 * other states staying set. The renderer keeps a reference to the maze, which must outlive it.
 */
#include "platform/bench/MazeView.h"

#include "platform/tests/mesa/ReferenceScene.h"

#include <cmath>

namespace platform::bench {

namespace {

constexpr int kCells = 16;
constexpr float kCell = 10.0f;
constexpr float kWallHeight = 8.0f;

// Computes a texture from position and seed alone, so each run draws the same picture. Red grows
// with x, blue with y, and green follows x XOR y.
std::shared_ptr<MemorySurface> Pattern(std::uint32_t size, std::uint32_t seed)
{
    auto surface = std::make_shared<MemorySurface>(size, size, PixelFormat::Rgb565());
    for (std::uint32_t y = 0; y < size; ++y) {
        // Pitch counts bytes, so the row is found on the byte pointer before the cast to 16-bit
        // pixels.
        auto* row = reinterpret_cast<std::uint16_t*>(surface->Pixels().data() + y * surface->Pitch());
        for (std::uint32_t x = 0; x < size; ++x) {
            // The masks make the seed's offset wrap inside its channel instead of spilling into
            // the next. With size 64, seed 1, x 32 and y 0: red 15 + 7 = 22, green 31 + 13 = 44,
            // blue 0 + 3 = 3.
            const std::uint32_t r = (x * 31 / size + seed * 7) & 31;
            const std::uint32_t g = ((x ^ y) * 63 / size + seed * 13) & 63;
            const std::uint32_t b = (y * 31 / size + seed * 3) & 31;
            row[x] = static_cast<std::uint16_t>(r << 11 | g << 5 | b);
        }
    }
    return surface;
}

// The 8-bit twin: indices of a 6 x 7 x 6 colour cube.
std::shared_ptr<MemorySurface> EightBit(const MemorySurface& source, const std::shared_ptr<Palette>& palette)
{
    auto surface = std::make_shared<MemorySurface>(source.Width(), source.Height(), PixelFormat::Palette8());
    surface->SetPalette(palette);
    for (std::uint32_t y = 0; y < source.Height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(source.Pixels().data() + y * source.Pitch());
        std::uint8_t* out = surface->Pixels().data() + y * surface->Pitch();
        for (std::uint32_t x = 0; x < source.Width(); ++x) {
            const std::uint32_t p = in[x];
            // Scales the channels to 6, 7 and 6 levels. White (31, 63, 31) becomes levels 5, 6, 5
            // and index 1 + 210 + 36 + 5 = 252; black becomes 1, so index 0 is not produced. The
            // palette loop in the MazeView constructor uses the same formula, and the two must
            // change together.
            out[x] = static_cast<std::uint8_t>(
                1 + ((p >> 11) * 6 / 32) * 42 + (((p >> 5) & 63) * 7 / 64) * 6 + (p & 31) * 6 / 32);
        }
    }
    return surface;
}

// The corners must go around the quad in order, because the two triangles share the diagonal from
// corner 0 to corner 2. The texture covers the quad exactly once, whatever its size.
void AddQuad(std::vector<Vertex>& vertices, std::vector<std::uint16_t>& indices, const std::array<Vector3f, 4>& corners,
    Vector3f normal)
{
    // Read before the new vertices are added. Indices have 16 bits, so a list can address 65536
    // vertices; the walls, at most 64 outer and 450 inner ones with 20 vertices each, stay within
    // 10280.
    const auto base = static_cast<std::uint16_t>(vertices.size());
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int i = 0; i < 4; ++i)
        vertices.push_back(
            { corners[i].x, corners[i].y, corners[i].z, normal.x, normal.y, normal.z, uv[i][0], uv[i][1] });
    for (int i : { 0, 1, 2, 0, 2, 3 })
        indices.push_back(static_cast<std::uint16_t>(base + i));
}

// A box from (x0, 0, z0) to (x1, height, z1): four sides and the top.
void AddWall(MazeView& maze, float x0, float z0, float x1, float z1)
{
    const float h = kWallHeight;
    auto& v = maze.wallVertices;
    auto& i = maze.wallIndices;
    AddQuad(v, i, { { { x0, h, z0 }, { x1, h, z0 }, { x1, h, z1 }, { x0, h, z1 } } }, { 0, 1, 0 });
    // The sides list their two upper corners first, so the texture's v runs from 0 at the top to 1
    // at the floor.
    AddQuad(v, i, { { { x0, h, z1 }, { x1, h, z1 }, { x1, 0, z1 }, { x0, 0, z1 } } }, { 0, 0, 1 });
    AddQuad(v, i, { { { x1, h, z0 }, { x0, h, z0 }, { x0, 0, z0 }, { x1, 0, z0 } } }, { 0, 0, -1 });
    AddQuad(v, i, { { { x1, h, z1 }, { x1, h, z0 }, { x1, 0, z0 }, { x1, 0, z1 } } }, { 1, 0, 0 });
    AddQuad(v, i, { { { x0, h, z0 }, { x0, h, z1 }, { x0, 0, z1 }, { x0, 0, z0 } } }, { -1, 0, 0 });
}

} // namespace

MazeView::MazeView()
{
    // Floor: one tile of 9 x 9 units per cell, with 1-unit gaps between them.
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            // Rows of cells go towards negative z, so the maze spans x from 0 to 160 and z from 0
            // to -160. The last tile covers 150 to 159 and -150 to -159.
            const float x = kCell * static_cast<float>(cx), z = -kCell * static_cast<float>(cy);
            AddQuad(floorVertices, floorIndices,
                { { { x, 0, z - 9 }, { x + 9, 0, z - 9 }, { x + 9, 0, z }, { x, 0, z } } }, { 0, 1, 0 });
        }
    // Walls: the outer ring and a regular pattern inside.
    for (int c = 0; c < kCells; ++c) {
        // Each pass adds one 10-unit segment to all four sides. They are 2 units thick and centred
        // on the border lines x = 0, x = 160, z = 0 and z = -160.
        const float a = kCell * static_cast<float>(c);
        AddWall(*this, a, 1, a + kCell, -1);
        AddWall(*this, a, -kCell * kCells + 1, a + kCell, -kCell * kCells - 1);
        AddWall(*this, -1, -a, 1, -a - kCell);
        AddWall(*this, kCell * kCells - 1, -a, kCell * kCells + 1, -a - kCell);
    }
    for (int cy = 1; cy < kCells; ++cy)
        for (int cx = 1; cx < kCells; ++cx) {
            // Fixed arithmetic places the walls, so the triangle count does not vary between runs.
            // Cell (1, 1) gives 10, which is even, and gets a wall along x; cell (1, 2) gives 13,
            // then 27, which divides by 3, and gets one along z.
            const float x = kCell * static_cast<float>(cx), z = -kCell * static_cast<float>(cy);
            if ((cx * 7 + cy * 3) % 2 == 0)
                AddWall(*this, x - 0.5f, z + 0.5f, x + kCell - 0.5f, z - 0.5f);
            else if ((cx * 5 + cy * 11) % 3 == 0)
                AddWall(*this, x - 0.5f, z + 0.5f, x + 0.5f, z - kCell + 0.5f);
            // Tested apart from the pair above, so a cell can get a second wall, through its
            // middle: (1, 2) gives 5, remainder 1, and has both.
            if ((cx * 3 + cy) % 4 == 1)
                AddWall(*this, x + 4.5f, z + 0.5f, x + 5.5f, z - kCell + 0.5f);
        }

    // The overview camera of a 16 x 16 maze: radius 280.5 at height 240, looking at the centre.
    const float t = std::tan(17.5f * 3.14159265f / 180.0f);
    // t is half the view's width at the near distance of 1: 17.5 degrees to each side, about
    // 0.315. The far side of the maze lies about 431 units deep, inside the far plane at 500.
    projection = reference::Frustum(-t, t, -t, t, 1.0f, 500.0f);
    view = reference::LookAt({ 80 + 280.5f, 240, -80 }, { 80, 0, -80 }, { 0, 1, 0 });
    light.type = LightType::Directional;
    light.colour = { 1, 1, 1, 0 };
    // Already of unit length: 0.2304 + 0.64 + 0.1296 = 1.
    light.direction = { -0.48f, -0.8f, -0.36f };
    light.flags = LightRecord::kActive | LightRecord::kNoSpecular;
    floorMaterial.diffuse = floorMaterial.ambient = { 0.8f, 0.8f, 0.8f, 1 };
    wallMaterial.diffuse = wallMaterial.ambient = { 0.9f, 0.7f, 0.6f, 1 };

    // The backdrop: two triangles over the whole screen just in front of the far plane.
    const float right = kWidth - 1, bottom = kHeight - 1;
    const auto corner = [](float x, float y, float z, float u, float v) {
        TLVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.z = z;
        // With the same rhw at all corners, perspective-correct mapping comes out linear across
        // the screen.
        vertex.rhw = 0.9f;
        vertex.colour = 0xFFFFFFFF;
        vertex.specular = 0xFF000000;
        vertex.tu = u;
        vertex.tv = v;
        return vertex;
    };
    // Both triangles repeat the top left and bottom right corners with equal values, so they meet
    // along that diagonal without a seam.
    backdrop = { corner(0, 0, 0.99999f, 0, 0), corner(right, bottom, 0.9999f, 1, 1), corner(right, 0, 0.999999f, 1, 0),
        corner(0, 0, 0.99999f, 0, 0), corner(0, bottom, 0.99999f, 0, 1), corner(right, bottom, 0.9999f, 1, 1) };

    floorTexture = Pattern(64, 1);
    wallTexture = Pattern(64, 2);
    backdropTexture = Pattern(256, 3);
    // Fills entries 1 to 252 at the indices that EightBit computes; the brightest one is (255,
    // 252, 255).
    palette = std::make_shared<Palette>();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette->entries[1 + r * 42 + g * 6 + b] = { static_cast<std::uint8_t>(r * 51),
                    static_cast<std::uint8_t>(g * 42), static_cast<std::uint8_t>(b * 51), 0 };
    floorTexture8 = EightBit(*floorTexture, palette);
    wallTexture8 = EightBit(*wallTexture, palette);
    backdropTexture8 = EightBit(*backdropTexture, palette);
}

DeviceMazeRenderer::DeviceMazeRenderer(const MazeView& maze, int renderMode)
    : maze_(maze)
{
    const bool eightBit = renderMode == 1;
    target_ = std::make_shared<MemorySurface>(
        MazeView::kWidth, MazeView::kHeight, eightBit ? PixelFormat::Palette8() : PixelFormat::Rgb565());
    // The target shares its palette object with the 8-bit textures, so an index means the same
    // colour in both.
    target_->SetPalette(maze.palette);
    // Modes other than 0 and 1 get the RGB device.
    const DeviceGuid& kind = renderMode == 0 ? kHardwareDeviceGuid : renderMode == 1 ? kRampDeviceGuid : kRgbDeviceGuid;
    (void)renderer_.CreateDevice(kind, target_, device_);
    viewport_ = std::make_shared<Viewport3D>();
    viewport_->SetViewport2(reference::ScreenViewport(MazeView::kWidth, MazeView::kHeight));
    device_->SetCurrentViewport(viewport_);
    LightHandle light = 0;
    (void)renderer_.CreateLight(light);
    renderer_.SetLight(light, maze.light);
    viewport_->AddLight(light);
    (void)renderer_.CreateMaterial(floorMaterial_);
    renderer_.SetMaterial(floorMaterial_, maze.floorMaterial);
    (void)renderer_.CreateMaterial(wallMaterial_);
    renderer_.SetMaterial(wallMaterial_, maze.wallMaterial);
    (void)device_->CreateTexture(eightBit ? maze.floorTexture8 : maze.floorTexture, floorTexture_);
    (void)device_->CreateTexture(eightBit ? maze.wallTexture8 : maze.wallTexture, wallTexture_);
    (void)device_->CreateTexture(eightBit ? maze.backdropTexture8 : maze.backdropTexture, backdropTexture_);

    // The render states the screen sets for each mode.
    device_->SetLightState(LightState::Ambient, maze.ambient);
    device_->SetRenderState(RenderState::ColourKeyEnable, 1);
    // Mode 0 is bilinear and perspective-correct; modes 1 and 2 take the nearest texel and map
    // affinely. Mode 1 alone is flat shaded.
    device_->SetRenderState(RenderState::TextureMag, renderMode == 0 ? filter::kLinear : filter::kNearest);
    device_->SetRenderState(RenderState::TextureMin, renderMode == 0 ? filter::kLinear : filter::kNearest);
    device_->SetRenderState(RenderState::TexturePerspective, renderMode == 0);
    device_->SetRenderState(RenderState::ShadeMode, eightBit ? shade::kFlat : shade::kGouraud);
    // Without culling, the winding of the quads does not decide whether they are visible.
    device_->SetRenderState(RenderState::CullMode, cull::kNone);
    device_->SetRenderState(RenderState::TextureAddress, address::kClamp);
    device_->SetTransform(TransformState::View, maze.view);
    device_->SetTransform(TransformState::Projection, maze.projection);
}

void DeviceMazeRenderer::DrawFrame()
{
    const SurfaceRect all { 0, 0, static_cast<std::int32_t>(MazeView::kWidth),
        static_cast<std::int32_t>(MazeView::kHeight) };
    // Depth is cleared as well, since the values left by the previous frame would otherwise take
    // part in this frame's depth tests.
    viewport_->Clear({ &all, 1 }, clear::kTarget | clear::kZBuffer);
    device_->BeginScene();
    // The backdrop's vertices carry their own colour and screen position, so it needs no material
    // or transform before it.
    device_->SetRenderState(RenderState::TextureHandle, backdropTexture_);
    device_->DrawPrimitive(PrimitiveType::TriangleList, std::span<const TLVertex>(maze_.backdrop));
    // The maze's vertices are already in world units.
    device_->SetTransform(TransformState::World, Matrix4::Identity());
    device_->SetLightState(LightState::Material, floorMaterial_);
    device_->SetRenderState(RenderState::TextureHandle, floorTexture_);
    device_->DrawIndexedPrimitive(
        PrimitiveType::TriangleList, std::span<const Vertex>(maze_.floorVertices), maze_.floorIndices);
    // Material and texture are device state read by the draws that follow, so both must be
    // switched before the walls are sent.
    device_->SetLightState(LightState::Material, wallMaterial_);
    device_->SetRenderState(RenderState::TextureHandle, wallTexture_);
    device_->DrawIndexedPrimitive(
        PrimitiveType::TriangleList, std::span<const Vertex>(maze_.wallVertices), maze_.wallIndices);
    device_->EndScene();
}

} // namespace platform::bench
