/*
 * Renders small scenes into a surface in memory and compares the pixels, so no window is needed. A
 * fixture holds the device, the scene, the camera and the viewport. Tests add squares to the
 * scene, then clear, render and read the surface back in one call. The first two tests look at the
 * centre pixel alone, for culling and blending. The last one compares whole pictures, to prove
 * that drawing the same scene again restores its picture and that a changed scene is never shown
 * with the old one.
 */
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "puzzle/retained/Frame.h"
#include "puzzle/retained/Texture.h"
#include "puzzle/retained/Viewport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace puzzle::rm {
namespace {

// A camera at the origin looking along z at square faces 5 units away, on a 64 x 64 RGB565
// device; every face gives off its colour (no lights), so a face shows its colour as it is.
struct ViewportFixture {
    ViewportFixture()
    {
        // The device has to exist before the viewport, which is built on it and on the camera.
        EXPECT_EQ(renderer.CreateDevice(platform::kRgbDeviceGuid, target, device), 0u);
        viewport = std::make_unique<Viewport>(*device, camera, 0, 0, 64, 64);
    }
    // Drops the viewport ahead of the device, the scene and the camera it was built with.
    ~ViewportFixture() { viewport.reset(); }

    // A square of side 2 centred on the z axis at `z`, wound clockwise seen from the camera, or the
    // other way round.
    void AddSquare(float z, const Colour& colour, bool facingCamera)
    {
        auto mesh = std::make_shared<Mesh>();
        // The corners run bottom left, top left, top right, bottom right as the camera sees them,
        // which is clockwise. Reading the same list backwards turns the face round without moving
        // a vertex.
        MeshGroup& group = mesh->Group(mesh->AddGroup(
            4, facingCamera ? std::vector<std::uint16_t> { 0, 1, 2, 3 } : std::vector<std::uint16_t> { 3, 2, 1, 0 }));
        const Vector3 normal { 0, 0, facingCamera ? -1.0f : 1.0f };
        group.vertices = { { { -1, -1, 0 }, normal }, { { -1, 1, 0 }, normal }, { { 1, 1, 0 }, normal },
            { { 1, -1, 0 }, normal } };
        group.colour = colour;
        group.material = std::make_shared<Material>();
        // The emissive alpha stays at 1, so a translucent colour passes its alpha on through the
        // group's colour alone.
        group.material->emissive = { colour.r, colour.g, colour.b, 1 };
        Frame& frame = scene.AddChild();
        frame.SetPosition(nullptr, { 0, 0, z });
        frame.AddVisual(mesh);
    }

    std::uint16_t Centre()
    {
        viewport->Clear();
        viewport->Render(scene);
        // Pitch counts bytes, so the row is reached before the cast and the column after it: 32
        // rows down, then 32 pixels of two bytes each.
        return reinterpret_cast<const std::uint16_t*>(target->Pixels().data() + 32 * target->Pitch())[32];
    }

    platform::Renderer3D renderer;
    std::shared_ptr<platform::MemorySurface> target
        = std::make_shared<platform::MemorySurface>(64, 64, platform::PixelFormat::Rgb565());
    std::unique_ptr<platform::Device3D> device;
    Frame scene;
    // Refers to a frame inside the scene, so the scene must be declared first: members are
    // initialised in the order of declaration.
    Frame& camera = scene.AddChild();
    std::unique_ptr<Viewport> viewport;
};

TEST(RetainedViewportTest, FacesShowTheirFrontsAndHideTheirBacks)
{
    ViewportFixture front;
    front.AddSquare(5, { 1, 1, 1, 1 }, true);
    EXPECT_EQ(front.Centre(), 0xFFFF);

    ViewportFixture back;
    back.AddSquare(5, { 1, 1, 1, 1 }, false);
    EXPECT_EQ(back.Centre(), 0x0000) << "a face seen from behind is culled";
}

TEST(RetainedViewportTest, ATranslucentFaceMixesIntoWhatLiesBehindIt)
{
    struct Case {
        const char* what;
        float alpha;
        std::uint16_t expected;
    };
    // Red 31 behind a black face: the face's opacity takes that share of the red away.
    const Case cases[] = {
        { "half: the red darkened by half", 0.5f, 16 << 11 },
        { "a quarter", 0.25f, 23 << 11 },
        { "opaque", 1.0f, 0 },
        { "invisible", 0.0f, 31 << 11 },
    };
    // With red at 31, half opacity leaves 15.5, which rounds to 16, and a quarter leaves 23.25,
    // which rounds to 23. The shift by 11 puts the value in the red bits of an RGB565 pixel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewportFixture f;
        f.AddSquare(8, { 1, 0, 0, 1 }, true);
        f.AddSquare(5, { 0, 0, 0, c.alpha }, true);
        EXPECT_EQ(f.Centre(), c.expected);
    }
}

// A white textured square 5 units in front of the camera, drawn frame after frame.
struct TexturedSquare : ViewportFixture {
    TexturedSquare()
    {
        AddSquare(5, { 1, 1, 1, 1 }, true);
        // The camera is the scene's first child, so the square just added is the last one.
        square = scene.Children().back().get();
        // The raw pointer outlives the temporary shared pointer because the square's frame keeps
        // the mesh alive.
        group = &std::dynamic_pointer_cast<Mesh>(square->Visuals().front())->Group(0);
        const Vector3 normal = group->vertices[0].normal;
        // Replaces the vertices to give them texture coordinates. The top left corner gets (0, 0)
        // and v grows downwards.
        group->vertices = { { { -1, -1, 0 }, normal, 0, 1 }, { { -1, 1, 0 }, normal, 0, 0 },
            { { 1, 1, 0 }, normal, 1, 0 }, { { 1, -1, 0 }, normal, 1, 1 } };
        platform::DecodedImage white { 2, 2, 24, {}, std::vector<std::uint32_t>(4, 0xFFFFFF) };
        group->texture = Texture::FromBitmap(white);
    }
    // Returns a copy of the pixels, so a picture kept by a test doesn't change when the surface is
    // drawn on again.
    std::vector<std::uint8_t> Frame()
    {
        viewport->Clear();
        viewport->Render(scene);
        return target->Pixels();
    }

    // Needs the namespace because the method Frame hides the type of that name inside this struct.
    rm::Frame* square = nullptr;
    MeshGroup* group = nullptr;
};

TEST(RetainedViewportTest, AFrameLikeTheLastShowsItsPictureAgainAndAChangedOneIsDrawnAnew)
{
    struct Case {
        const char* what;
        std::function<void(TexturedSquare&)> change;
    };
    // Each change touches a different input of the picture, many of them by writing straight into
    // shared data with no call that could announce it. A viewport that reuses its last picture has
    // to notice all of these by itself.
    const Case cases[] = {
        { "the square moved nearer",
            [](TexturedSquare& s) {
                s.square->SetPosition(nullptr, { 0, 0, 4 });
            } },
        { "its material turned red",
            [](TexturedSquare& s) {
                s.group->material->emissive = { 1, 0, 0, 1 };
            } },
        { "a corner of its mesh moved",
            [](TexturedSquare& s) {
                s.group->vertices[2].position = { 1.5f, 1.5f, 0 };
            } },
        { "its faces were wound the other way",
            [](TexturedSquare& s) {
                s.group->faces = { 3, 2, 1, 0 };
            } },
        { "a dark ambient light took its colour away",
            [](TexturedSquare& s) {
                s.scene.AddLight(std::make_shared<Light>(Light { LightType::Ambient, { -1, -1, -1, 1 } }));
            } },
        { "the camera stepped back",
            [](TexturedSquare& s) {
                // The distance to the square grows from 5 to 8, so it covers less of the picture.
                s.camera.SetPosition(nullptr, { 0, 0, -3 });
            } },
        { "the view narrowed", [](TexturedSquare& s) { s.viewport->SetField(0.2f); } },
        { "a second frame shows the same mesh",
            [](TexturedSquare& s) {
                Frame& second = s.scene.AddChild();
                second.SetPosition(nullptr, { 1.5f, 0, 6 });
                second.AddVisual(s.square->Visuals().front());
            } },
        { "its texture's pixels turned green",
            [](TexturedSquare& s) {
                std::vector<std::uint8_t>& texels = s.group->texture->Level(0)->Pixels();
                // Writes 0x07E0, low byte first, into every texel: all the green bits of RGB565
                // and nothing else.
                for (std::size_t i = 0; i + 1 < texels.size(); i += 2) {
                    texels[i] = 0xE0;
                    texels[i + 1] = 0x07;
                }
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TexturedSquare shown;
        const std::vector<std::uint8_t> first = shown.Frame();
        // White fills both bytes of a pixel with 0xFF. Without this check two blank pictures would
        // pass as equal.
        ASSERT_NE(std::count(first.begin(), first.end(), 0xFF), 0) << "the square shows";
        // What the program draws over the picture between frames (its text) goes again.
        std::fill(shown.target->Pixels().begin(), shown.target->Pixels().end(), 0x5A);
        // The whole surface is compared, so the background around the square must come back too,
        // not just the square.
        EXPECT_EQ(shown.Frame(), first) << "the same frame again";

        c.change(shown);
        // A fixture that has never drawn gets the same change, and its first picture is the
        // reference. Anything left over from the earlier frame would make the two differ.
        TexturedSquare fresh;
        c.change(fresh);
        const std::vector<std::uint8_t> changed = fresh.Frame();
        EXPECT_NE(changed, first) << "the change shows";
        EXPECT_EQ(shown.Frame(), changed) << "the changed frame is drawn anew";
    }
}

} // namespace
} // namespace puzzle::rm
