/*
 * Builds the test scenes, draws them with the software 3D device and measures how far two pictures
 * differ. BaseScene supplies camera, light and texture; TestScenes adds the geometry and changes
 * the light or shade mode where a scene needs it. DrawWithDevice turns a scene into device state
 * and draw calls, then expands the target to 8 bits a channel. Matrices act on row vectors, so
 * translations sit in row 3.
 */
#include "platform/tests/mesa/ReferenceScene.h"

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace platform::reference {

namespace {

Vector3f Normalise(Vector3f v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? Vector3f { v.x / length, v.y / length, v.z / length } : v;
}

Vector3f Cross(Vector3f a, Vector3f b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

float Dot(Vector3f a, Vector3f b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

LightRecord Directional(Vector3f direction, ColourValue colour)
{
    LightRecord light;
    light.type = LightType::Directional;
    light.colour = colour;
    light.direction = Normalise(direction);
    light.flags = LightRecord::kActive | LightRecord::kNoSpecular;
    return light;
}

// Ambient equals diffuse, so the scene's ambient light shows the same hue; the diffuse alpha also
// serves as the opacity of translucent draws.
MaterialRecord Lit(ColourValue diffuse)
{
    MaterialRecord material;
    material.diffuse = diffuse;
    material.ambient = diffuse;
    return material;
}

// A quad of two triangles with one normal and texture coordinates 0..1.
SceneDraw Quad(Vector3f a, Vector3f b, Vector3f c, Vector3f d, Vector3f normal)
{
    SceneDraw draw;
    const Vector3f corners[] = { a, b, c, d };
    const float uv[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    for (int i = 0; i < 4; ++i)
        draw.vertices.push_back(
            { corners[i].x, corners[i].y, corners[i].z, normal.x, normal.y, normal.z, uv[i][0], uv[i][1] });
    draw.indices = { 0, 1, 2, 0, 2, 3 };
    return draw;
}

// The half angle of 17.5 degrees gives t = 0.315 on both axes. The frustum is therefore square,
// and ScreenViewport's clip rectangle cuts its height, to 0.75 at 160 x 120.
ReferenceScene BaseScene(const char* name, Vector3f eye, Vector3f target)
{
    ReferenceScene scene;
    scene.name = name;
    const float t = std::tan(17.5f * 3.14159265f / 180.0f);
    scene.projection = Frustum(-t, t, -t, t, 1.0f, 100.0f);
    scene.view = LookAt(eye, target, { 0, 1, 0 });
    scene.lights = { Directional({ -0.3f, -0.5f, -0.8f }, { 0.8f, 0.8f, 0.7f, 0 }) };
    scene.texture = TestTexture();
    return scene;
}

} // namespace

// One clip unit covers equally many pixels on both axes: 160 / 2 = 120 / 1.5 = 80. The width is a
// divisor and must not be 0.
ViewportRecord ScreenViewport(std::uint32_t width, std::uint32_t height)
{
    ViewportRecord record;
    record.width = width;
    record.height = height;
    record.clipX = -1.0f;
    record.clipY = static_cast<float>(height) / static_cast<float>(width);
    record.clipWidth = 2.0f;
    record.clipHeight = 2.0f * static_cast<float>(height) / static_cast<float>(width);
    return record;
}

// w becomes -z, so points ahead of the camera, at negative z, get a positive w. Depth runs from -w
// on the near plane to w on the far one: with 1 and 100, z = -1 gives 101/99 - 200/99 = -1 and w =
// 1.
Matrix4 Frustum(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    Matrix4 m;
    m.m = {};
    m.m[0][0] = 2 * nearZ / (right - left);
    m.m[1][1] = 2 * nearZ / (top - bottom);
    m.m[2][0] = (right + left) / (right - left);
    m.m[2][1] = (top + bottom) / (top - bottom);
    m.m[2][2] = -(farZ + nearZ) / (farZ - nearZ);
    m.m[2][3] = -1;
    m.m[3][2] = -2 * farZ * nearZ / (farZ - nearZ);
    return m;
}

// The forward axis points from the target back to the eye, which puts the target on negative z.
// The axes fill the columns and row 3 moves the eye to the origin: an eye at (0, 0, 5) looking at
// the origin gives (0, 0, -5, 1). An up vector parallel to the line of sight would make the right
// axis zero.
Matrix4 LookAt(Vector3f eye, Vector3f target, Vector3f up)
{
    const Vector3f forward = Normalise({ eye.x - target.x, eye.y - target.y, eye.z - target.z });
    const Vector3f right = Normalise(Cross(up, forward));
    const Vector3f upward = Normalise(Cross(forward, right));
    Matrix4 m;
    m.m = { { { right.x, upward.x, forward.x, 0 }, { right.y, upward.y, forward.y, 0 },
        { right.z, upward.z, forward.z, 0 }, { -Dot(eye, right), -Dot(eye, upward), -Dot(eye, forward), 1 } } };
    return m;
}

// Sets four elements only, so it needs Matrix4 to start out as identity. A positive angle turns +x
// towards -z: (2, 0, 0) turned by 0.4 ends at (1.84, 0, -0.78).
Matrix4 RotationY(float radians)
{
    Matrix4 m;
    m.m[0][0] = std::cos(radians);
    m.m[0][2] = -std::sin(radians);
    m.m[2][0] = std::sin(radians);
    m.m[2][2] = std::cos(radians);
    return m;
}

Matrix4 RotationX(float radians)
{
    Matrix4 m;
    m.m[1][1] = std::cos(radians);
    m.m[1][2] = std::sin(radians);
    m.m[2][1] = -std::sin(radians);
    m.m[2][2] = std::cos(radians);
    return m;
}

Matrix4 Translation(float x, float y, float z)
{
    Matrix4 m;
    m.m[3] = { x, y, z, 1 };
    return m;
}

// Each value has to stay inside its field (31, 63, 31), or it would spill into the neighbouring
// colour. Texel (0, 0) is light: 31, 63, 8 packs to 0xFFE8. Texel (8, 0) is dark: 4, 16, 31 packs
// to 0x221F.
std::shared_ptr<MemorySurface> TestTexture()
{
    auto texture = std::make_shared<MemorySurface>(64, 64, PixelFormat::Rgb565());
    for (std::uint32_t y = 0; y < 64; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(texture->Pixels().data() + y * texture->Pitch());
        for (std::uint32_t x = 0; x < 64; ++x) {
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            const std::uint32_t r = light ? 31 : x / 2;
            const std::uint32_t g = light ? 63 - y / 2 : 16;
            const std::uint32_t b = light ? 8 : 31 - y / 4;
            row[x] = static_cast<std::uint16_t>(r << 11 | g << 5 | b);
        }
    }
    return texture;
}

std::vector<ReferenceScene> TestScenes()
{
    std::vector<ReferenceScene> scenes;

    ReferenceScene quad = BaseScene("textured lit quad", { 0, 2, 7 }, { 0, 0, 0 });
    SceneDraw square = Quad({ -2, -1.5f, 0 }, { 2, -1.5f, 0 }, { 2, 1.5f, 0 }, { -2, 1.5f, 0 }, { 0, 0, 1 });
    square.world = RotationY(0.4f);
    square.material = Lit({ 1, 1, 1, 1 });
    square.textured = true;
    quad.draws.push_back(square);
    scenes.push_back(quad);

    ReferenceScene crossing = BaseScene("crossing quads", { 0, 1, 6 }, { 0, 0, 0 });
    SceneDraw red = Quad({ -2, -1.5f, 0 }, { 2, -1.5f, 0 }, { 2, 1.5f, 0 }, { -2, 1.5f, 0 }, { 0, 0, 1 });
    red.material = Lit({ 1, 0.2f, 0.2f, 1 });
    SceneDraw green = red;
    // About 3.4 degrees, so the quads meet along x = 0 and are only 0.12 apart in z at their side
    // edges, which leaves little room for depth errors.
    green.world = RotationY(0.06f);
    green.material = Lit({ 0.2f, 1, 0.2f, 1 });
    crossing.draws = { red, green };
    scenes.push_back(crossing);

    ReferenceScene clipped = BaseScene("near-clipped triangle", { 0, 1, 3 }, { 0, 0.5f, -6 });
    SceneDraw ground;
    // The last corner lies at z = 6, behind the eye at z = 3, so the triangle has to be cut before
    // the perspective divide.
    ground.vertices = { { -4, 0, -12, 0, 1, 0, 0, 1 }, { 4, 0, -12, 0, 1, 0, 1, 1 }, { 0.5f, 0, 6, 0, 1, 0, 0.5f, 0 } };
    ground.indices = { 0, 1, 2 };
    ground.material = Lit({ 1, 1, 1, 1 });
    ground.textured = true;
    clipped.draws.push_back(ground);
    scenes.push_back(clipped);

    ReferenceScene strip = BaseScene("Gouraud strip", { 0, 1, 6 }, { 0, 0, 0 });
    strip.lights = { Directional({ 1, -0.2f, -0.3f }, { 1, 0.9f, 0.6f, 0 }) };
    SceneDraw band;
    for (int i = 0; i <= 8; ++i) {
        // Nine columns from -1.4 to 1.4 radians on a cylinder of radius 2.2, moved back so that
        // its front touches z = 0.
        const float a = -1.4f + 0.35f * static_cast<float>(i);
        const float x = 2.2f * std::sin(a), z = 2.2f * std::cos(a) - 2.2f;
        band.vertices.push_back({ x, -1, z, std::sin(a), 0, std::cos(a), 0, 0 });
        band.vertices.push_back({ x, 1, z, std::sin(a), 0, std::cos(a), 0, 0 });
    }
    for (std::uint16_t i = 0; i < 8; ++i) {
        // Column i owns vertices 2i (bottom) and 2i + 1 (top); the last step has b = 14 and ends
        // at index 17, the last of 18.
        const std::uint16_t b = static_cast<std::uint16_t>(2 * i);
        band.indices.insert(band.indices.end(),
            { b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 1),
                static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                static_cast<std::uint16_t>(b + 3) });
    }
    band.material = Lit({ 0.9f, 0.9f, 0.9f, 1 });
    strip.draws.push_back(band);
    scenes.push_back(strip);

    ReferenceScene cube = BaseScene("flat-shaded cube", { 0, 2, 7 }, { 0, 0, 0 });
    cube.shadeMode = shade::kFlat;
    SceneDraw box;
    const Vector3f normals[6] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
    for (const Vector3f& n : normals) {
        // two axes across the face
        const Vector3f s = std::fabs(n.x) > 0 ? Vector3f { 0, 1, 0 } : Vector3f { 1, 0, 0 };
        // Taking t from n and s winds the faces alike, seen from outside. For n = (0, 0, 1), s is
        // x and t is y, so corner(-1, -1) is (-1.3, -1.3, 1.3).
        const Vector3f t = Cross(n, s);
        const auto corner = [&](float a, float b) {
            return Vector3f { 1.3f * (n.x + a * s.x + b * t.x), 1.3f * (n.y + a * s.y + b * t.y),
                1.3f * (n.z + a * s.z + b * t.z) };
        };
        SceneDraw face = Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n);
        // Taken before the insert: the third face starts at 8, so its indices become 8, 9, 10, 8,
        // 10, 11.
        const auto base = static_cast<std::uint16_t>(box.vertices.size());
        box.vertices.insert(box.vertices.end(), face.vertices.begin(), face.vertices.end());
        for (std::uint16_t index : face.indices)
            box.indices.push_back(static_cast<std::uint16_t>(base + index));
    }
    box.world = Multiply(RotationY(0.6f), RotationX(0.4f));
    box.material = Lit({ 0.4f, 0.7f, 1, 1 });
    cube.draws.push_back(box);
    scenes.push_back(cube);

    // A shadow of half opacity and a tinted pane of a quarter over the textured quad.
    ReferenceScene translucent = BaseScene("translucent quads", { 0, 2, 7 }, { 0, 0, 0 });
    translucent.draws.push_back(square);
    // Blending mixes with what is already in the target, so the draws go from back to front: the
    // square, this quad at z = 0.5, the pane at z = 1. The square's turned left edge reaches z =
    // 0.78, so the depth test still hides part of this quad.
    SceneDraw shade = Quad({ -2.5f, -1, 0.5f }, { 0.5f, -1, 0.5f }, { 0.5f, 1, 0.5f }, { -2.5f, 1, 0.5f }, { 0, 0, 1 });
    shade.material = Lit({ 0, 0, 0, 0.5f });
    shade.translucent = true;
    SceneDraw pane = Quad({ -0.5f, -0.5f, 1 }, { 2.5f, -0.5f, 1 }, { 2.5f, 1.5f, 1 }, { -0.5f, 1.5f, 1 }, { 0, 0, 1 });
    pane.material = Lit({ 0.2f, 0.4f, 1, 0.25f });
    pane.translucent = true;
    translucent.draws.push_back(shade);
    translucent.draws.push_back(pane);
    scenes.push_back(translucent);
    return scenes;
}

// If no device can be made the picture stays empty; Compare then leaves psnr at 0, which fails the
// test's threshold.
Picture DrawWithDevice(const ReferenceScene& scene)
{
    Renderer3D renderer;
    auto target = std::make_shared<MemorySurface>(scene.width, scene.height, PixelFormat::Rgb565());
    std::unique_ptr<Device3D> device;
    Picture picture;
    if (renderer.CreateDevice(kHardwareDeviceGuid, target, device) != result3d::kOk)
        return picture;
    auto viewport = std::make_shared<Viewport3D>();
    viewport->SetViewport2(ScreenViewport(scene.width, scene.height));
    device->SetCurrentViewport(viewport);
    const SurfaceRect all { 0, 0, static_cast<std::int32_t>(scene.width), static_cast<std::int32_t>(scene.height) };
    viewport->Clear({ &all, 1 }, clear::kTarget | clear::kZBuffer);
    for (const LightRecord& record : scene.lights) {
        LightHandle light = 0;
        (void)renderer.CreateLight(light);
        renderer.SetLight(light, record);
        viewport->AddLight(light);
    }
    TextureHandle texture = 0;
    if (scene.texture)
        (void)device->CreateTexture(scene.texture, texture);
    device->SetTransform(TransformState::View, scene.view);
    device->SetTransform(TransformState::Projection, scene.projection);
    device->SetLightState(LightState::Ambient, scene.ambient);
    device->SetRenderState(RenderState::ShadeMode, scene.shadeMode);
    device->SetRenderState(RenderState::CullMode, scene.cullMode);
    device->SetRenderState(RenderState::TexturePerspective, scene.perspective);
    device->SetRenderState(RenderState::TextureMag, scene.filter);
    device->SetRenderState(RenderState::TextureMin, scene.filter);
    device->SetRenderState(RenderState::TextureAddress, address::kClamp);
    device->BeginScene();
    for (const SceneDraw& draw : scene.draws) {
        MaterialHandle material = 0;
        (void)renderer.CreateMaterial(material);
        renderer.SetMaterial(material, draw.material);
        device->SetLightState(LightState::Material, material);
        device->SetTransform(TransformState::World, draw.world);
        // Handle 0 selects no texture. The states here are set for each draw, so that a
        // translucent one does not affect the next.
        device->SetRenderState(RenderState::TextureHandle, draw.textured ? texture : 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, draw.translucent);
        device->SetRenderState(RenderState::SourceBlend, blend::kSourceAlpha);
        device->SetRenderState(RenderState::DestinationBlend, blend::kInverseSourceAlpha);
        device->SetRenderState(RenderState::ZWriteEnable, !draw.translucent);
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, std::span<const Vertex>(draw.vertices), draw.indices);
    }
    device->EndScene();
    picture.width = scene.width;
    picture.height = scene.height;
    picture.rgb.resize(std::size_t { scene.width } * scene.height * 3);
    for (std::uint32_t y = 0; y < scene.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(target->Pixels().data() + y * target->Pitch());
        for (std::uint32_t x = 0; x < scene.width; ++x) {
            const std::uint32_t p = row[x];
            std::uint8_t* out = &picture.rgb[(std::size_t { y } * scene.width + x) * 3];
            const std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            out[0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
            out[1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
            out[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
        }
    }
    return picture;
}

// A channel exactly `levels` apart still passes: with 24, a difference of 25 marks the pixel, once
// however many channels differ. Empty pictures or unequal sizes give the default result. A uniform
// difference of 8 gives mse 64 and 10 * log10(65025 / 64) = 30.1 dB.
Comparison Compare(const Picture& a, const Picture& b, int levels)
{
    Comparison result;
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return result;
    double squares = 0;
    std::size_t differing = 0;
    for (std::size_t pixel = 0; pixel < a.rgb.size() / 3; ++pixel) {
        bool differs = false;
        for (int channel = 0; channel < 3; ++channel) {
            const int d = int { a.rgb[pixel * 3 + channel] } - b.rgb[pixel * 3 + channel];
            squares += static_cast<double>(d) * d;
            differs = differs || std::abs(d) > levels;
        }
        differing += differs;
    }
    const double mse = squares / static_cast<double>(a.rgb.size());
    result.psnr = mse == 0 ? std::numeric_limits<double>::infinity() : 10.0 * std::log10(255.0 * 255.0 / mse);
    result.shareDiffering = static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
    return result;
}

bool WritePpm(const Picture& picture, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%u %u\n255\n", picture.width, picture.height);
    const bool written = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file) == picture.rgb.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes, so
    // its failure counts as a failed write.
    return std::fclose(file) == 0 && written;
}

} // namespace platform::reference
