/*
 * Checks materials, their textures, directional lights and the vertex lighting sum against an open
 * screen. A material keeps its own record; setting its changed flag makes the next Select hand
 * that record to the device, and without the flag the device keeps its old copy. Display changes
 * replace handles, so the library has to renew materials and the texture handles inside their
 * records. Lights follow a similar path: Use puts them in the viewport and clears their flag,
 * after which LightVertices can add them up. The fixture opens the screen first, since the tests
 * reach the renderer, device and viewport through globals.
 */
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/NearestColour.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/SceneNode.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/TextureManager.h"
#include "engine/render/VertexLighting.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"
#include "tests/support/BmpFixture.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// The 640x480x16 screen with its device, its error boxes recorded.
class MaterialTest : public testing::Test {
protected:
    // The hooks are installed on the screen before it opens. The handler stores the text of an
    // error box and answers "go on", so a test continues past it and can check shown afterwards.
    MaterialTest()
    {
        InstallRender3DHooks(TheScreen());
        test::OpenScreen640(env.folder);
        ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            shown.push_back(text);
            return ErrorBox::kAnswerGoOn;
        });
    }
    // Reads the renderer's copy through the handle. Comparing it with material.record tells
    // whether a change has been handed over yet.
    platform::MaterialRecord DeviceRecord(const Material& material) const
    {
        platform::MaterialRecord record;
        TheRenderer().GetMaterial(material.Handle(), record);
        return record;
    }

    test::TestPlatform env;
    std::vector<std::string> shown;
};

TEST_F(MaterialTest, SharedByNameAndHandedOverOncePerChange)
{
    MaterialLibrary& library = TheMaterialLibrary();
    Material* stone = library.Add("Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(library.Add("STONE"), stone);
    // Slots fill from the last one downwards, so the first material takes kSlots - 1 and the next
    // kSlots - 2. Lookup ignores case, and -1 means not found.
    EXPECT_EQ(library.IndexOf("stone"), static_cast<int>(MaterialLibrary::kSlots - 1));
    EXPECT_EQ(library.IndexOf("wood"), -1);
    // A fresh record: ramp size 16, diffuse alpha 1, everything else 0; the device has it.
    EXPECT_EQ(stone->record.rampSize, 16u);
    EXPECT_EQ(stone->record.diffuse, (platform::ColourValue { 0, 0, 0, 1 }));
    EXPECT_EQ(stone->record.emissive, platform::ColourValue {});
    EXPECT_FALSE(stone->changed);
    EXPECT_EQ(DeviceRecord(*stone), stone->record);

    // A change shows at the next selection, which makes it the device's material and texture.
    stone->record.emissive = { 0.5f, 0, 0, 0 };
    // An arbitrary handle; it only has to arrive unchanged in the device's render state.
    stone->record.texture = 77;
    // Writing to the record does not raise the flag, so code that edits it must do so or Select
    // will skip the hand-over.
    stone->changed = true;
    EXPECT_NE(DeviceRecord(*stone), stone->record);
    platform::Device3D& device = *TheDevice();
    stone->Select(device);
    EXPECT_EQ(DeviceRecord(*stone), stone->record);
    EXPECT_FALSE(stone->changed);
    std::uint32_t state = 0;
    device.GetLightState(platform::LightState::Material, state);
    EXPECT_EQ(state, stone->Handle());
    device.GetRenderState(platform::RenderState::TextureHandle, state);
    EXPECT_EQ(state, 77u);
    // Without a change the record is not handed over again.
    stone->record.emissive = { 1, 1, 1, 0 };
    // The flag is still clear from the previous Select, so the device keeps red 0.5 although the
    // record now says 1.
    stone->Select(device);
    EXPECT_EQ(DeviceRecord(*stone).emissive, (platform::ColourValue { 0.5f, 0, 0, 0 }));

    // A material made elsewhere joins under its own name, once.
    auto* copy = new Material(TheRenderer());
    copy->SetName("Copy");
    EXPECT_EQ(library.AddExisting(copy), copy);
    // Adding the same material again returns it without using another slot, which is why kSlots -
    // 3 is still empty below.
    EXPECT_EQ(library.AddExisting(copy), copy);
    EXPECT_EQ(library.IndexOf("copy"), static_cast<int>(MaterialLibrary::kSlots - 2));
    EXPECT_EQ(library.SlotMaterial(MaterialLibrary::kSlots - 3), nullptr);
    EXPECT_TRUE(shown.empty());
}

TEST_F(MaterialTest, FullLibraryAnswersNull)
{
    MaterialLibrary& library = TheMaterialLibrary();
    // The names must differ: a repeated name returns the existing material and would never fill
    // the library.
    for (std::size_t i = 0; i < MaterialLibrary::kSlots; ++i)
        ASSERT_NE(library.Add(("m" + std::to_string(i)).c_str()), nullptr);
    EXPECT_EQ(library.Add("one more"), nullptr);
    // A refused material stays with its caller, so the unique_ptr still owns it and frees it.
    auto extra = std::make_unique<Material>(TheRenderer());
    EXPECT_EQ(library.AddExisting(extra.get()), nullptr);
    // Add and AddExisting each report the full library once, besides answering null.
    EXPECT_EQ(shown, (std::vector<std::string> { MaterialLibrary::kLibraryFull, MaterialLibrary::kLibraryFull }));
}

TEST_F(MaterialTest, DisplayChangeGivesTexturedMaterialsTheNewHandle)
{
    env.folder.Write("ART/tile.bmp", testsupport::Bmp16(4, 4, [](int x, int) { return x * 0x400000; }));
    ArtFolder = env.folder.Prefix() + "ART/";
    TextureFolder = ArtFolder;
    Texture* tile = TheTextureManager().AddTexture("tile.bmp", 0);
    Material* floor = TheMaterialLibrary().Add("floor");
    // Attaching copies the texture's handle into the record and raises the flag, so the device
    // learns of it at the next Select.
    floor->AttachTexture(tile);
    EXPECT_EQ(floor->record.texture, tile->Handle());
    EXPECT_TRUE(floor->changed);
    // Clears the flag, so that finding it raised after SetMode proves the display change did it.
    floor->Select(*TheDevice());
    const platform::MaterialHandle oldMaterial = floor->Handle();

    TheScreen().SetMode(320, 200, 16);
    ASSERT_NE(TheDevice(), nullptr);
    EXPECT_NE(tile->Handle(), 0u);
    // The record holds a copy of the handle, which would go stale if the mode change renewed the
    // texture alone.
    EXPECT_EQ(floor->record.texture, tile->Handle());
    EXPECT_TRUE(floor->changed);
    EXPECT_NE(floor->Handle(), 0u);
    EXPECT_EQ(TheRenderer().FindMaterial(oldMaterial), nullptr);

    // Resume: released and made again.
    const platform::MaterialHandle beforeResume = floor->Handle();
    // Restoring makes new device materials even when the display mode has not changed, so a handle
    // kept from before must not be used afterwards.
    TheMaterialLibrary().RestoreAll();
    EXPECT_NE(floor->Handle(), beforeResume);
    EXPECT_NE(TheRenderer().FindMaterial(floor->Handle()), nullptr);
}

TEST_F(MaterialTest, RasteriserModeBuildsTheColourTableAndKeepsNoDeviceMaterials)
{
    // The 8-bit variant of a texture and the palette picture live in ART/8bit/.
    std::vector<std::uint32_t> palette(256, 0);
    // Entries 1, 2 and 3 are pure red, green and blue, which makes the nearest match for each
    // primary unambiguous.
    palette[1] = 0xFF0000;
    palette[2] = 0x00FF00;
    palette[3] = 0x0000FF;
    env.folder.Write("ART/8bit/MOONBG02.bmp", testsupport::Bmp8(4, 4, palette, [](int, int) { return 1; }));
    // Columns cycle through indices 1, 2, 3, so the second pixel of a row holds 1 % 3 + 1 = 2.
    env.folder.Write("ART/8bit/tile.bmp",
        testsupport::Bmp8(4, 4, palette, [](int x, int) { return static_cast<std::uint8_t>(x % 3 + 1); }));
    // Same file name as the 8-bit picture but a different folder and a plain grey, so the pixels
    // reveal which one was loaded.
    env.folder.Write("ART/tile.bmp", testsupport::Bmp16(4, 4, [](int, int) { return 0x808080; }));
    ArtFolder = env.folder.Prefix() + "ART/";
    TextureFolder = ArtFolder;
    Texture* tile = TheTextureManager().AddTexture("tile.bmp", 0);
    Material* floor = TheMaterialLibrary().Add("floor");
    EXPECT_EQ(tile->Description().format.bitsPerPixel, 16u);

    // The options have to be set before SetMode, as the switch to 8 bits is what acts on them.
    TheDisplayOptions.renderMode = kRenderRasteriser;
    TheDisplayOptions.useRasteriser = true;
    TheScreen().SetMode(640, 480, 8);
    // shown.front() is evaluated only if the expectation fails, and then shown has an entry.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(PixelFormatCode, 0u);
    // Textures come back from the 8-bit folder, holding the palette's indices.
    ASSERT_NE(tile->Image().bits, nullptr);
    EXPECT_EQ(tile->Image().bits[1], 2);
    // A handle of 0 means that the device holds no material for it in this mode.
    EXPECT_EQ(floor->Handle(), 0u);
    // The table is indexed by a 16-bit 5-6-5 colour and yields a palette index: 0xF800 is full
    // red, so entry 1.
    EXPECT_EQ(NearestColourTable[0xF800], 1);
    EXPECT_EQ(NearestColourTable[0x07E0], 2);
    EXPECT_EQ(NearestColourTable[0x001F], 3);
}

TEST_F(MaterialTest, LightsAndTheLightingSum)
{
    // A direction of length 0 cannot be normalised and must stay zero instead of dividing by its
    // length.
    DirectionalLight zero(TheRenderer(), { 1, 1, 1 }, { 0, 0, 0 });
    EXPECT_EQ(zero.record.direction, (platform::Vector3f { 0, 0, 0 }));
    // Length 2 is scaled to 1, since the lighting sum takes the dot product with the normal as the
    // cosine.
    DirectionalLight down(TheRenderer(), { 0.5f, 1.0f, 0.25f }, { 0, -2, 0 });
    EXPECT_EQ(down.record.type, platform::LightType::Directional);
    EXPECT_EQ(down.record.direction, (platform::Vector3f { 0, -1, 0 }));
    EXPECT_EQ(down.record.colour, (platform::ColourValue { 0.5f, 1.0f, 0.25f, 0 }));
    // The largest range whose square still fits in a float.
    EXPECT_FLOAT_EQ(down.record.range, std::sqrt(FLT_MAX));
    EXPECT_EQ(down.record.falloff, 1.0f);
    EXPECT_EQ(down.record.attenuation0, 1.0f);
    EXPECT_EQ(down.record.flags, 3u);
    EXPECT_TRUE(down.changed);

    Material material(TheRenderer());
    material.record.ambient = { 1, 1, 1, 1 };
    DrawContext context;
    // Against light shining straight down, the cosines are 1, -1 and 0.8. The negative one counts
    // as 0, so the second vertex gets no directional light.
    const Vector4 normals[3] = { { 0, 1, 0, 0 }, { 0, -1, 0, 0 }, { 0.6f, 0.8f, 0, 0 } };
    PipelineVertex out[3];
    // A junk value, so that the 0 expected below must have been written by LightVertices.
    out[0].specular = 0x12345678;
    // No lights, emissive 0, ambient 1 and a white ambient light: white.
    LightVertices(context, material, 1, nullptr, normals, out);
    EXPECT_EQ(out[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(out[0].specular, 0u);

    // A quarter ambient, a directional light from above on a grey diffuse material.
    TheDevice()->SetLightState(platform::LightState::Ambient, 0x404040);
    material.record.ambient = { 0.5f, 0.5f, 0.5f, 1 };
    material.record.diffuse = { 0.5f, 0.5f, 0.5f, 1 };
    material.record.emissive = { 0, 0, 0.1f, 0 };
    EXPECT_EQ(down.Use(*TheViewport()), platform::result3d::kOk);
    EXPECT_FALSE(down.changed);
    context.lightFlag = 1;
    LightVertices(context, material, 3, nullptr, normals, out);
    // base = emissive + 64/255 x 0.5; lit adds colour x 0.5 x cosine.
    const auto channel = [](float value) { return static_cast<std::uint32_t>(std::min(value, 1.0f) * 255.0f); };
    const float base = 64.0f / 255.0f * 0.5f;
    EXPECT_EQ(out[0].colour,
        0xFF000000 | channel(base + 0.25f) << 16 | channel(base + 0.5f) << 8 | channel(base + 0.1f + 0.125f));
    EXPECT_EQ(out[1].colour, 0xFF000000 | channel(base) << 16 | channel(base) << 8 | channel(base + 0.1f));
    EXPECT_EQ(out[2].colour,
        0xFF000000 | channel(base + 0.25f * 0.8f) << 16 | channel(base + 0.5f * 0.8f) << 8
            | channel(base + 0.1f + 0.125f * 0.8f));
    // Without the light flag the viewport's lights are not used.
    context.lightFlag = 0;
    // The light is still in the viewport; the flag alone leaves the emissive and ambient base, as
    // for the vertex facing away.
    LightVertices(context, material, 1, nullptr, normals, out);
    EXPECT_EQ(out[0].colour, 0xFF000000 | channel(base) << 16 | channel(base) << 8 | channel(base + 0.1f));
}

TEST_F(MaterialTest, LightTableStopsAtSixteen)
{
    std::vector<std::unique_ptr<DirectionalLight>> lights;
    for (int i = 0; i < 17; ++i) {
        lights.push_back(std::make_unique<DirectionalLight>(
            TheRenderer(), std::array<float, 3> { 0.1f, 0.1f, 0.1f }, std::array<float, 3> { 0, -1, 0 }));
        const std::uint32_t result = lights.back()->Use(*TheViewport());
        // The first sixteen lights are accepted and the seventeenth gets an error result.
        EXPECT_EQ(result == platform::result3d::kOk, i < 16) << i;
    }
    Material material(TheRenderer());
    material.record.diffuse = { 1, 1, 1, 1 };
    DrawContext context;
    context.lightFlag = 1;
    const Vector4 up[1] = { { 0, 1, 0, 0 } };
    PipelineVertex out[1];
    // With no ambient light, the colour comes from the directional lights alone.
    TheDevice()->SetLightState(platform::LightState::Ambient, 0);
    LightVertices(context, material, 1, nullptr, up, out);
    // The sum clamps at 1, so white would also result from fewer lights; the count is what shows
    // that sixteen are held.
    EXPECT_EQ(TheLightTable.count, 16u);
    EXPECT_EQ(out[0].colour, 0xFFFFFFFFu); // 16 x 0.1, clamped
}

} // namespace
} // namespace engine
