// The device's states, handles, viewports and enumeration (drawing is tested elsewhere).
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Gives a test a renderer, a drawing target and a hardware device made on that target, 64 x 48 in
// RGB565 unless told otherwise. Creation is checked with EXPECT because the fatal ASSERT macros
// cannot be used in a constructor; if it fails, the test body still runs and meets a null device.
struct DeviceFixture {
    DeviceFixture(PixelFormat format = PixelFormat::Rgb565(), std::uint32_t width = 64, std::uint32_t height = 48)
        : target(std::make_shared<MemorySurface>(width, height, format))
    {
        EXPECT_EQ(renderer.CreateDevice(kHardwareDeviceGuid, target, device), result3d::kOk);
    }
    // Members are destroyed in reverse order, so the device goes first, while the target and the
    // renderer it was created from still exist. Keep the device last.
    Renderer3D renderer;
    std::shared_ptr<MemorySurface> target;
    std::unique_ptr<Device3D> device;
};

TEST(Renderer3D, EnumeratesRampRgbAndHardwareDevices)
{
    Renderer3D renderer;
    const auto& devices = renderer.EnumDevices();
    // Fatal, because the indexes below would run past a shorter list. The order matters too: the
    // checks expect the mono device at 0, the software RGB one at 1 and the hardware one at 2.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].software.colourModel, DeviceDescription::kColourMono);
    EXPECT_EQ(devices[0].hardware.colourModel, 0u);
    EXPECT_EQ(devices[1].software.colourModel, DeviceDescription::kColourRgb);
    EXPECT_EQ(devices[2].hardware.colourModel, DeviceDescription::kColourRgb);
    EXPECT_NE(devices[2].hardware.zBufferBitDepth, 0u);
    EXPECT_NE(devices[2].hardware.deviceCaps & DeviceDescription::kCapsTextureVideoMemory, 0u);
}

TEST(Renderer3D, CreatesDevicesOnlyOnDrawableTargets)
{
    struct Case {
        const char* what;
        DeviceGuid guid;
        std::uint32_t width, height;
        PixelFormat format;
        std::uint32_t expected;
    };
    const DeviceGuid unknown {};
    const Case cases[] = {
        { "RGB565", kHardwareDeviceGuid, 640, 480, PixelFormat::Rgb565(), result3d::kOk },
        { "RGB555", kRgbDeviceGuid, 320, 200, PixelFormat::Rgb555(), result3d::kOk },
        { "8-bit", kRampDeviceGuid, 320, 200, PixelFormat::Palette8(), result3d::kOk },
        { "24-bit", kRgbDeviceGuid, 16, 16, PixelFormat::Rgb24(), result3d::kInvalidTarget },
        { "unknown device", unknown, 16, 16, PixelFormat::Rgb565(), result3d::kInvalidDevice },
    };
    Renderer3D renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Device3D> device;
        // A fresh, empty pointer goes in for each case, so a non-null device afterwards can only
        // come from this call.
        EXPECT_EQ(renderer.CreateDevice(c.guid, std::make_shared<MemorySurface>(c.width, c.height, c.format), device),
            c.expected);
        EXPECT_EQ(device != nullptr, c.expected == result3d::kOk);
        if (device) {
            // The depth buffer must hold one entry per target pixel plus at least 16 spare: 640 x
            // 480 needs 307200 + 16 = 307216. The size_t operand makes the multiplication run in
            // size_t rather than 32 bits.
            EXPECT_GE(device->DepthBuffer().size(), std::size_t { c.width } * c.height + 16);
        }
    }
}

TEST(Renderer3D, StaleHandlesFindNothing)
{
    Renderer3D renderer;
    MaterialHandle first = 0;
    ASSERT_EQ(renderer.CreateMaterial(first), result3d::kOk);
    MaterialRecord record;
    record.diffuse = { 1, 0.5f, 0.25f, 1 };
    EXPECT_EQ(renderer.SetMaterial(first, record), result3d::kOk);
    MaterialRecord back;
    EXPECT_EQ(renderer.GetMaterial(first, back), result3d::kOk);
    EXPECT_EQ(back, record);
    EXPECT_EQ(renderer.ReleaseMaterial(first), result3d::kOk);
    // Creating again right after the release is what puts the freed slot back in use. A handle
    // carrying just the slot's position would now equal the first one, and the old handle would
    // reach the new material.
    MaterialHandle second = 0;
    ASSERT_EQ(renderer.CreateMaterial(second), result3d::kOk);
    EXPECT_NE(second, first); // the slot is reused under a new generation
    EXPECT_EQ(renderer.FindMaterial(first), nullptr);
    EXPECT_EQ(renderer.GetMaterial(first, back), result3d::kInvalidHandle);
    EXPECT_EQ(renderer.ReleaseMaterial(first), result3d::kInvalidHandle);
    EXPECT_EQ(renderer.FindMaterial(0), nullptr);
    // A live material handle finds no light, so the lookup for one kind of object does not answer
    // for another.
    EXPECT_EQ(renderer.FindLight(second), nullptr);
}

TEST(Device3D, StatesAreStoredAndReadBack)
{
    DeviceFixture f;
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < kRenderStateCount; ++i) {
        // The value 1000 + i differs for each state, so a read that returned the previous state's
        // value would fail. It also shows that states are stored as raw numbers: 1000 and up is
        // accepted whatever the state means.
        EXPECT_EQ(f.device->SetRenderState(static_cast<RenderState>(i), 1000 + i), result3d::kOk);
        EXPECT_EQ(f.device->GetRenderState(static_cast<RenderState>(i), value), result3d::kOk);
        EXPECT_EQ(value, 1000 + i);
    }
    // Count marks the end of the states and is not one itself, so it must be refused rather than
    // written past the table.
    EXPECT_EQ(f.device->SetRenderState(RenderState::Count, 1), result3d::kInvalidParams);
    EXPECT_EQ(f.device->SetLightState(LightState::Ambient, 0x00A0A0A0), result3d::kOk);
    EXPECT_EQ(f.device->GetLightState(LightState::Ambient, value), result3d::kOk);
    EXPECT_EQ(value, 0x00A0A0A0u);
    Matrix4 matrix;
    matrix.m[3] = { 1, 2, 3, 1 };
    EXPECT_EQ(f.device->SetTransform(TransformState::View, matrix), result3d::kOk);
    Matrix4 back;
    EXPECT_EQ(f.device->GetTransform(TransformState::View, back), result3d::kOk);
    EXPECT_EQ(back, matrix);
    // World was never set here, so it must still be the identity. The variable holds the View
    // matrix from the read above, so a call that left it untouched would fail the comparison.
    EXPECT_EQ(f.device->GetTransform(TransformState::World, back), result3d::kOk);
    EXPECT_EQ(back, Matrix4::Identity());
}

TEST(Device3D, ScenesMustBalance)
{
    DeviceFixture f;
    EXPECT_EQ(f.device->EndScene(), result3d::kSceneNotInScene);
    EXPECT_EQ(f.device->BeginScene(), result3d::kOk);
    // A second begin is refused and does not nest: the scene stays open, and the single EndScene
    // below closes it.
    EXPECT_EQ(f.device->BeginScene(), result3d::kSceneInScene);
    EXPECT_TRUE(f.device->InScene());
    EXPECT_EQ(f.device->EndScene(), result3d::kOk);
    EXPECT_FALSE(f.device->InScene());
}

TEST(Device3D, RefusesTexturesItCannotDraw)
{
    DeviceFixture f;
    struct Case {
        const char* what;
        std::uint32_t width, height;
        PixelFormat format;
        std::uint32_t expected;
    };
    // Sides need not match (256 x 1 is accepted), and 24-bit is refused for its format. The size
    // cases use formats accepted elsewhere in the table, so the size alone decides them; the upper
    // limit is tested at one past kMaxTextureSide in each direction.
    const Case cases[] = {
        { "RGB565", 64, 64, PixelFormat::Rgb565(), result3d::kOk },
        { "RGB555", 256, 1, PixelFormat::Rgb555(), result3d::kOk },
        { "8-bit", 1024, 1024, PixelFormat::Palette8(), result3d::kOk },
        { "24-bit", 64, 64, PixelFormat::Rgb24(), result3d::kTextureBadFormat },
        { "zero wide", 0, 64, PixelFormat::Rgb565(), result3d::kTextureBadSize },
        { "zero tall", 64, 0, PixelFormat::Rgb565(), result3d::kTextureBadSize },
        { "too tall", 64, Device3D::kMaxTextureSide + 1, PixelFormat::Rgb565(), result3d::kTextureBadSize },
        { "too wide", Device3D::kMaxTextureSide + 1, 4, PixelFormat::Palette8(), result3d::kTextureBadSize },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts non-zero so that a refused call has to write 0 itself; an untouched handle would
        // still read 1234 and fail the check below.
        TextureHandle handle = 1234;
        EXPECT_EQ(
            f.device->CreateTexture(std::make_shared<MemorySurface>(c.width, c.height, c.format), handle), c.expected);
        EXPECT_EQ(handle != 0, c.expected == result3d::kOk);
    }
    TextureHandle handle = 0;
    EXPECT_EQ(f.device->CreateTexture(nullptr, handle), result3d::kInvalidParams);
}

TEST(Device3D, ReleasedTextureHandlesStayInvalid)
{
    DeviceFixture f;
    auto surface = std::make_shared<MemorySurface>(8, 8, PixelFormat::Rgb565());
    TextureHandle first = 0;
    ASSERT_EQ(f.device->CreateTexture(surface, first), result3d::kOk);
    EXPECT_EQ(f.device->TextureSurface(first), surface);
    EXPECT_EQ(f.device->ReleaseTexture(first), result3d::kOk);
    TextureHandle second = 0;
    // The same surface is registered again, so a different handle shows that handles name the
    // registration, not the surface.
    ASSERT_EQ(f.device->CreateTexture(surface, second), result3d::kOk);
    EXPECT_NE(first, second);
    EXPECT_EQ(f.device->TextureSurface(first), nullptr);
    EXPECT_EQ(f.device->ReleaseTexture(first), result3d::kInvalidHandle);
}

TEST(Viewport3D, KeepsLightsInOrderUpToSixteen)
{
    Viewport3D viewport;
    // The viewport has no device or renderer here and takes the handles as plain numbers, 10 to
    // 160 in steps of ten. The factor keeps a handle from being mistaken for a list position.
    for (LightHandle light = 1; light <= Viewport3D::kMaxLights; ++light)
        EXPECT_EQ(viewport.AddLight(light * 10), result3d::kOk);
    EXPECT_EQ(viewport.AddLight(999), result3d::kLightListFull);
    // The list is already full at this point, so the duplicate must be looked for before the limit
    // is tested; the other order would answer kLightListFull.
    EXPECT_EQ(viewport.AddLight(10), result3d::kOk); // already there: no change
    EXPECT_EQ(viewport.AddLight(0), result3d::kInvalidParams);
    LightHandle walked = 0;
    std::vector<LightHandle> order;
    // Passing 0 asks for the first light and getting 0 back ends the walk, which is why 0 cannot
    // be added as a light.
    while ((walked = viewport.NextLight(walked)) != 0)
        order.push_back(walked);
    ASSERT_EQ(order.size(), Viewport3D::kMaxLights);
    EXPECT_EQ(order.front(), 10u);
    EXPECT_EQ(order.back(), 160u);
    EXPECT_EQ(viewport.DeleteLight(20), result3d::kOk);
    // Removal closes the gap and keeps the order, so 30 now follows 10.
    EXPECT_EQ(viewport.NextLight(10), 30u);
    EXPECT_EQ(viewport.DeleteLight(20), result3d::kLightNotInViewport);
    // A handle that is not in the list gives 0, the same answer as the end of the walk.
    EXPECT_EQ(viewport.NextLight(12345), 0u);
}

TEST(Viewport3D, ClearNeedsADevice)
{
    auto viewport = std::make_shared<Viewport3D>();
    const SurfaceRect all { 0, 0, 64, 48 };
    EXPECT_EQ(viewport->Clear({ &all, 1 }, clear::kTarget), result3d::kViewportNotAttached);
    {
        // The inner scope destroys the device while the test still holds the viewport. The
        // viewport must notice this, since the last Clear would otherwise go through a dangling
        // device.
        DeviceFixture f;
        EXPECT_EQ(f.device->SetCurrentViewport(viewport), result3d::kOk);
        EXPECT_EQ(f.device->CurrentViewport(), viewport);
        EXPECT_EQ(viewport->Clear({ &all, 1 }, clear::kTarget), result3d::kOk);
    }
    // the device is gone: the viewport no longer reaches it
    EXPECT_EQ(viewport->Clear({ &all, 1 }, clear::kTarget), result3d::kViewportNotAttached);
}

} // namespace
