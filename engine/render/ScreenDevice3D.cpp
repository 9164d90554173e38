/*
 * Keeps the 3D device and viewport for the screen's back buffer, and the renderer that makes the
 * device. CreateScreenDevice needs the back buffer and the chosen deviceGuid, and
 * SetScreenRenderStates has to follow it, since a new device has none of these states yet. The
 * device and viewport are null after a release or a failed creation, and the functions that use
 * them then do nothing. The renderer outlasts each device and is rebuilt only by the registered
 * reset.
 */
#include "engine/render/ScreenDevice3D.h"

#include "engine/core/ErrorCode.h"
#include "engine/core/GlobalState.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/RasteriserSeam.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// The rasteriser sits beside the device because the device is given a pointer to it;
// ReleaseScreenDevice leaves it in place.
struct ScreenDevice {
    std::unique_ptr<platform::Device3D> device;
    std::shared_ptr<platform::Viewport3D> viewport;
    RasteriserSeam rasteriser;
};

// Never destroyed: textures, materials and lights that are destroyed while the program exits
// still give their handles back to them.
ScreenDevice& Objects()
{
    static ScreenDevice* const objects = new ScreenDevice();
    return *objects;
}

} // namespace

platform::Renderer3D& TheRenderer()
{
    static platform::Renderer3D* const renderer = new platform::Renderer3D();
    return *renderer;
}

platform::Device3D* TheDevice()
{
    return Objects().device.get();
}

platform::Viewport3D* TheViewport()
{
    return Objects().viewport.get();
}

void CreateScreenDevice(Screen& screen)
{
    // Releasing first makes a repeated call harmless to the old objects' order, and leaves
    // TheDevice and TheViewport null if one of the returns below is taken.
    ReleaseScreenDevice();
    if (!screen.back)
        return;
    ScreenDevice& objects = Objects();
    if (TheRenderer().CreateDevice(screen.deviceGuid, screen.back, objects.device) != platform::result3d::kOk
        || !objects.device) {
        screen.SetError(kErrorUnspecified);
        return;
    }
    const float width = static_cast<float>(screen.width);
    const float height = static_cast<float>(screen.height);
    platform::ViewportRecord record;
    record.width = screen.width;
    record.height = screen.height;
    record.clipX = -1.0f;
    // At 640 by 480 clipY is 0.75 and clipHeight 1.5. One unit is then 640 / 2 = 320 pixels across
    // and 480 / 1.5 = 320 pixels down, so shapes are not stretched.
    record.clipY = height / width;
    record.clipWidth = 2.0f;
    record.clipHeight = 2.0f * height / width;
    record.minZ = 0.0f;
    record.maxZ = 1.0f;
    objects.viewport = std::make_shared<platform::Viewport3D>();
    // Direct3D wants a viewport attached to a device before its data is set or it is made current,
    // so these three calls keep this order.
    objects.device->AddViewport(objects.viewport);
    objects.viewport->SetViewport2(record);
    objects.device->SetCurrentViewport(objects.viewport);
    // The buffer's format decides here, not the render mode: a palettised buffer holds colour
    // indexes, which the engine's rasteriser writes.
    if (screen.back->Format().Palettised())
        objects.device->SetPaletteRasteriser(&objects.rasteriser);
}

void ReleaseScreenDevice()
{
    ScreenDevice& objects = Objects();
    objects.viewport.reset();
    objects.device.reset();
}

namespace {
// The device goes, then the renderer is made anew in its place (references to it stay good), with
// none of the materials and lights made before.
[[maybe_unused]] const bool kScreenDevice3DRegistered
    = globals::Register({ "Objects()::objects", "TheRenderer()::renderer" }, [] {
          ReleaseScreenDevice();
          // The device is released first because this renderer made it. Nothing may use the
          // renderer between the two calls below, while its storage holds no object.
          platform::Renderer3D& renderer = TheRenderer();
          std::destroy_at(&renderer);
          std::construct_at(&renderer);
      });
} // namespace

void SetScreenRenderStates()
{
    platform::Device3D* device = TheDevice();
    if (!device)
        return;
    using platform::RenderState;
    // Each mode other than kRenderHardware takes the plainer settings: the mono colour model,
    // nearest-texel filtering and no perspective correction.
    const bool hardware = TheDisplayOptions.renderMode == kRenderHardware;
    device->SetLightState(platform::LightState::Ambient, 0xFFFFFFFF);
    device->SetLightState(platform::LightState::ColourModel,
        hardware ? platform::DeviceDescription::kColourRgb : platform::DeviceDescription::kColourMono);
    device->SetRenderState(RenderState::DitherEnable, 0);
    device->SetRenderState(RenderState::ColourKeyEnable, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    const std::uint32_t filter = hardware ? platform::filter::kLinear : platform::filter::kNearest;
    device->SetRenderState(RenderState::TextureMag, filter);
    device->SetRenderState(RenderState::TextureMin, filter);
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::ShadeMode, platform::shade::kGouraud);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::TexturePerspective, hardware ? 1 : 0);
    device->SetRenderState(RenderState::CullMode, platform::cull::kClockwise);
    if (hardware) {
        device->SetRenderState(RenderState::AlphaTestEnable, 0);
    } else {
        device->SetRenderState(RenderState::Antialias, 0);
        device->SetRenderState(RenderState::EdgeAntialias, 0);
    }
    // Clamping repeats the edge texel for coordinates outside 0 to 1 instead of starting the
    // texture again, which would show as a seam at the borders.
    device->SetRenderState(RenderState::TextureAddress, platform::address::kClamp);
    device->SetRenderState(RenderState::WrapU, 0);
    device->SetRenderState(RenderState::WrapV, 0);
}

// The viewport is null while there is no device, so a clear between a release and the next
// creation does nothing.
void ClearScreenViewport(const Screen& screen)
{
    platform::Viewport3D* viewport = TheViewport();
    if (!viewport)
        return;
    const platform::SurfaceRect whole { 0, 0, static_cast<std::int32_t>(screen.width),
        static_cast<std::int32_t>(screen.height) };
    viewport->Clear({ &whole, 1 }, platform::clear::kTarget | platform::clear::kZBuffer);
}

platform::Matrix4 ToDeviceMatrix(const Matrix& matrix)
{
    platform::Matrix4 out;
    out.m = matrix.m;
    return out;
}

void SetDeviceTransform(platform::TransformState state, const Matrix& matrix)
{
    if (platform::Device3D* device = TheDevice())
        device->SetTransform(state, ToDeviceMatrix(matrix));
}

} // namespace engine
