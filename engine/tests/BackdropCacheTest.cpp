// The backdrop cache gives exactly what the device draws, frame after frame, whatever changes
// between frames: two devices side by side, one drawing every frame, the other through the cache.
#include "engine/render/BackdropCache.h"

#include "platform/d3d/Renderer3D.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace platform;

// The target is small because it is compared in full, pixels and depths, after each change.
constexpr std::uint32_t kWidth = 24;
constexpr std::uint32_t kHeight = 16;

// A device on its own 16-bit target with a textured, colour-keyed picture, as the screen draws the
// backdrop: linear filtering, depth test and write, clockwise triangles dropped.
struct Side {
    // Each side builds its own renderer, target, texture and viewport in the same way, so the two
    // share nothing and a difference between them can only come from how the backdrop was drawn.
    Side()
        : target(std::make_shared<MemorySurface>(kWidth, kHeight, PixelFormat::Rgb565()))
        , texture(std::make_shared<MemorySurface>(8, 8, PixelFormat::Rgb565()))
    {
        EXPECT_EQ(renderer.CreateDevice(kHardwareDeviceGuid, target, device), result3d::kOk);
        viewport = std::make_shared<Viewport3D>();
        device->SetCurrentViewport(viewport);
        for (std::uint32_t i = 0; i < 64; ++i)
            reinterpret_cast<std::uint16_t*>(texture->Pixels().data())[i] = static_cast<std::uint16_t>(i * 0x0421 + 3);
        // Texel 0 has the value 0 * 0x0421 + 3 = 3 and no other texel repeats it, so just this one
        // is transparent and lets the target show through.
        texture->SetColorKey(ColorKey { 3, 3 });
        EXPECT_EQ(device->CreateTexture(texture, handle), result3d::kOk);
        device->SetRenderState(RenderState::TextureHandle, handle);
        device->SetRenderState(RenderState::TextureMag, filter::kLinear);
        device->SetRenderState(RenderState::ColourKeyEnable, 1);
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::ZWriteEnable, 1);
        device->SetRenderState(RenderState::TexturePerspective, 1);
        device->SetRenderState(RenderState::CullMode, cull::kClockwise);
    }
    // The frame's start: the whole target and its depths cleared.
    void Clear()
    {
        const SurfaceRect all { 0, 0, kWidth, kHeight };
        viewport->Clear({ &all, 1 }, clear::kTarget | clear::kZBuffer);
    }
    std::vector<std::uint16_t> Depths() const
    {
        // The const device gives a read-only view of the depths; the other overload hands out
        // writable ones, which a change below uses to alter a depth. The copy lets two buffers be
        // compared by value.
        const std::span<const std::uint16_t> depths = std::as_const(*device).DepthBuffer();
        return { depths.begin(), depths.end() };
    }

    // Declared first and so destroyed last, after the device that was created from it.
    Renderer3D renderer;
    std::shared_ptr<MemorySurface> target;
    std::shared_ptr<MemorySurface> texture;
    std::unique_ptr<Device3D> device;
    std::shared_ptr<Viewport3D> viewport;
    TextureHandle handle = 0;
};

// Two triangles that share the diagonal from the top left to the bottom right corner. Both run
// counter-clockwise on the screen, as the device drops clockwise ones. The depths differ slightly
// between corners and lie close to 1, so the depths written vary across the picture.
std::vector<TLVertex> Backdrop(float right, float bottom)
{
    const auto corner = [](float x, float y, float z, float u, float v) {
        return TLVertex { x, y, z, 0.9f, 0xFFFFFFFF, 0xFF000000, u, v };
    };
    return { corner(0, 0, 0.99999f, 0, 0), corner(right, bottom, 0.9999f, 1, 1), corner(right, 0, 0.999999f, 1, 0),
        corner(0, 0, 0.99999f, 0, 0), corner(0, bottom, 0.99999f, 0, 1), corner(right, bottom, 0.9999f, 1, 1) };
}

TEST(BackdropCache, GivesWhatTheDeviceDrawsWhateverChangesBetweenFrames)
{
    // One frame of the comparison: what is altered, with which vertices the backdrop is drawn and
    // whether the cache is expected to answer it with a copy.
    struct Change {
        const char* name;
        // Applied to both sides before the frame's clear...
        std::function<void(Side&)> beforeClear;
        // ...and after it, before the backdrop.
        std::function<void(Side&)> afterClear;
        bool copied = false; // the cache copies what it recorded, rather than drawing
        std::vector<TLVertex> vertices = Backdrop(kWidth - 1, kHeight - 1);
    };
    const auto none = [](Side&) {};
    // The order matters, because both sides and the cache live through the whole list: a texture,
    // key, state or viewport once altered stays so for later entries. A frame counts as a
    // repetition only against what came before it.
    const Change changes[] = {
        { "the first frame", none, none },
        { "the same frame again", none, none, true },
        { "the texture's pixels", [](Side& s) { s.texture->Pixels()[10] ^= 0xFF; }, none },
        { "the texture's colour key",
            [](Side& s) {
                // This is the value of texel 1, 1 * 0x0421 + 3, so the transparent spot moves from
                // one texel to the next while the pixels stay the same.
                s.texture->SetColorKey(ColorKey { 0x0424, 0x0424 });
            },
            none },
        { "a render state", [](Side& s) { s.device->SetRenderState(RenderState::TextureMag, filter::kNearest); },
            none },
        { "the viewport",
            [](Side& s) {
                ViewportRecord record;
                // Starting at 2 and two pixels narrower, the viewport still ends at the target's
                // right edge.
                record.x = 2;
                record.width = kWidth - 2;
                record.height = kHeight;
                s.viewport->SetViewport2(record);
            },
            none },
        { "something drawn before the backdrop", none,
            [](Side& s) { reinterpret_cast<std::uint16_t*>(s.target->Pixels().data())[5] = 0x1234; } },
        { "a depth before the backdrop", none,
            [](Side& s) {
                const TLVertex near[]
                    = { { 0, 0, 0.1f, 1, 0xFF00FF00 }, { 6, 0, 0.1f, 1, 0xFF00FF00 }, { 0, 6, 0.1f, 1, 0xFF00FF00 } };
                s.device->SetRenderState(RenderState::TextureHandle, 0);
                s.device->DrawPrimitive(PrimitiveType::TriangleList, std::span<const TLVertex>(near));
                // The texture goes back on before the backdrop is drawn, or the state would differ
                // from the one set up for it.
                s.device->SetRenderState(RenderState::TextureHandle, s.handle);
            } },
        { "other vertices", none, none, false, Backdrop(kWidth / 2, kHeight - 1) },
        { "the same again", none, none, true, Backdrop(kWidth / 2, kHeight - 1) },
        // A whole screen cleared again, which the cache keeps as one row of pixels and one of depths.
        { "the whole screen cleared",
            [](Side& s) {
                ViewportRecord record;
                // This also undoes the narrower viewport set by the earlier entry.
                record.width = kWidth;
                record.height = kHeight;
                s.viewport->SetViewport2(record);
            },
            none, false, Backdrop(kWidth / 2, kHeight - 1) },
        { "something drawn on the last row before the backdrop", none,
            [](Side& s) { reinterpret_cast<std::uint16_t*>(s.target->Pixels().data())[kWidth * kHeight - 1] = 0x4321; },
            false, Backdrop(kWidth / 2, kHeight - 1) },
        { "a cleared frame after it", none, none, false, Backdrop(kWidth / 2, kHeight - 1) },
        { "a depth past the last row", none, [](Side& s) { s.device->DepthBuffer().back() = 0x1234; }, false,
            Backdrop(kWidth / 2, kHeight - 1) },
        { "the same once more", none, none, true, Backdrop(kWidth / 2, kHeight - 1) },
    };
    // Created once, outside the loop, so that the cache has earlier frames to confuse with the
    // present one.
    Side direct;
    Side cached;
    engine::BackdropCache cache;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Both sides go through the same steps in the same order, so before the backdrop is drawn
        // their targets, depths and states agree.
        for (Side* side : { &direct, &cached }) {
            change.beforeClear(*side);
            side->Clear();
            change.afterClear(*side);
        }
        direct.device->DrawPrimitive(PrimitiveType::TriangleList, std::span<const TLVertex>(change.vertices));
        // The answer is checked as well as the picture: a cache that drew anew each time would
        // match the pixels but never copy, and one that copied too eagerly would show up in the
        // comparisons below.
        EXPECT_EQ(cache.Draw(*cached.device, change.vertices), change.copied);
        EXPECT_EQ(std::as_const(*cached.target).Pixels(), std::as_const(*direct.target).Pixels());
        EXPECT_EQ(cached.Depths(), direct.Depths());
    }
    // The pictures compared are not the cleared target: the backdrop covers a good part of it.
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(std::as_const(*cached.target).Pixels().data());
    // A quarter of the 24 * 16 pixels is 96. The last backdrop spans about 12 by 15, or 180, which
    // leaves room for texels that are transparent or black.
    EXPECT_GT(
        std::count_if(pixels, pixels + kWidth * kHeight, [](std::uint16_t p) { return p != 0; }), kWidth * kHeight / 4);
}

} // namespace
