/*
 * Checks how a texture gets from a bitmap file into the library and onto the device: the choice of
 * a format, lookup by name, slot order, load errors and handles across a change of display mode.
 * The fixture writes small bitmaps into the test's own folder, points TextureFolder there and
 * collects error texts in shown, so a test can compare both the result of a call and the message
 * it raised. The test of device handles calls OpenScreen first; the others load without opening
 * the screen.
 */
#include "engine/render/TextureManager.h"

#include "engine/core/Base.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using platform::PixelFormat;
using platform::TextureFormat;

// A test platform whose error boxes are recorded and let the program go on, with the texture
// folder in the test's folder.
class TextureTest : public testing::Test {
protected:
    // The body runs once env and recorder are both built. Building env removes the error handler,
    // so the recorder has to be installed after it.
    TextureTest()
    {
        ErrorBox::SetHandler(recorder);
        TextureFolder = env.folder.Prefix() + "ART/";
    }
    void WriteTexture(const std::string& name, std::uint32_t width, std::uint32_t height)
    {
        env.folder.Write(
            "ART/" + name, testsupport::Bmp16(width, height, [](int x, int y) { return x * 16 + y * 4096; }));
    }
    void WriteIndexed(const std::string& name, std::uint32_t width, std::uint32_t height, std::size_t colours = 256)
    {
        // The palette is a grey ramp: entry 5 becomes 0x050505, so a colour read back tells its
        // index. Indices wrap at the number of colours, which keeps them inside the table.
        std::vector<std::uint32_t> table(colours);
        for (std::size_t i = 0; i < colours; ++i)
            table[i] = static_cast<std::uint32_t>(i * 0x010101);
        env.folder.Write("ART/" + name, testsupport::Bmp8(width, height, table, [colours](int x, int y) {
            return static_cast<std::uint8_t>((x + y) % colours);
        }));
    }
    // Opens the 640x480x16 screen with its device; the screen's own error box is replaced by the
    // recording one again.
    void OpenScreen()
    {
        // The hooks have to be in place when the screen opens, since the device checked below
        // comes with it.
        InstallRender3DHooks(TheScreen());
        test::OpenScreen640(env.folder);
        ErrorBox::SetHandler(recorder);
        ArtFolder = env.folder.Prefix() + "ART/";
        TextureFolder = ArtFolder;
        ASSERT_NE(TheDevice(), nullptr);
    }

    test::TestPlatform env;
    std::vector<std::string> shown;
    const ErrorBox::Handler recorder = [this](std::uint32_t, std::uint32_t, const std::string& text) {
        // The answer to go on lets the failing call return, so that a test can look at its result
        // too.
        shown.push_back(text);
        return ErrorBox::kAnswerGoOn;
    };
};

TEST(TextureFormat, ChoiceAmongOfferedFormats)
{
    const TextureFormat pal8 { PixelFormat::Palette8(), TextureFormat::kPaletteIndexed8 };
    const TextureFormat pal4 { { 4, 0, 0, 0 }, TextureFormat::kPaletteIndexed4 };
    const TextureFormat rgb16 { PixelFormat::Rgb565(), TextureFormat::kRgb };
    const TextureFormat rgb555 { PixelFormat::Rgb555(), TextureFormat::kRgb };
    const TextureFormat rgb24 { PixelFormat::Rgb24(), TextureFormat::kRgb };
    const TextureFormat rgb32 { { 32, 0xFF0000, 0xFF00, 0xFF }, TextureFormat::kRgb };
    const TextureFormat alpha16 { { 16, 0xF00, 0xF0, 0xF }, TextureFormat::kRgb | TextureFormat::kAlphaPixels };
    const TextureFormat notRgb16 { PixelFormat::Rgb565(), 0 };
    struct Case {
        const char* name;
        std::vector<TextureFormat> offered;
        std::uint32_t wanted;
        std::optional<std::uint32_t> bits;
        // Zero leaves the mask unchecked; 0x7E0 is the green of RGB565 and 0x3E0 that of RGB555.
        std::uint32_t greenMask = 0;
    };
    // The order of the offer matters. With 16 bits wanted, 8, 32, 24 ends at 24: the 8 gives way
    // to a deep enough format, and 24 is nearer to 16 than 32. With 24 wanted, 8, 16 stays at 8,
    // because a format that is still too shallow does not replace the one kept.
    const Case cases[] = {
        { "16 bits among 8, 16, 24", { pal8, rgb16, rgb24 }, 16, 16, 0x7E0 },
        { "16 bits among 24 and 32", { rgb24, rgb32 }, 16, 24 },
        { "a lower kept format gives way", { pal8, rgb32, rgb24 }, 16, 24 },
        { "equal depths: the earlier stays", { pal8, rgb555, rgb16 }, 16, 16, 0x3E0 },
        { "formats with alpha are skipped", { alpha16, rgb24 }, 16, 24 },
        { "8 bits wants an 8-bit palette", { pal4, rgb16, pal8 }, 8, 8 },
        { "a deeper format must be RGB", { notRgb16 }, 16, std::nullopt },
        { "a 4-bit palette alone is not taken", { pal4 }, 4, std::nullopt },
        { "nothing offered", {}, 16, std::nullopt },
        { "24 bits with only smaller formats keeps the first", { pal8, rgb16 }, 24, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto format = FindTextureFormat(c.offered, c.wanted);
        // A mismatch ends the test here, so bits holds a value whenever format does in the block
        // below.
        ASSERT_EQ(format.has_value(), c.bits.has_value());
        if (format) {
            EXPECT_EQ(format->bitsPerPixel, *c.bits);
            if (c.greenMask) {
                EXPECT_EQ(format->greenMask, c.greenMask);
            }
        }
    }
}

TEST_F(TextureTest, LoadedOnceAndSharedByName)
{
    WriteTexture("Wall.bmp", 8, 4);
    TextureManager& manager = TheTextureManager();
    // An empty library fills from the top, so this first texture lands in slot kSlots - 1, where
    // the checks below look for it.
    Texture* wall = manager.AddTexture("Wall.bmp", 0);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Description().width, 8u);
    EXPECT_EQ(wall->Description().height, 4u);
    EXPECT_EQ(wall->Description().format.bitsPerPixel, 16u);
    EXPECT_FALSE(wall->IsRGB555()); // the first 16-bit format the device offers is RGB565
    // Another case of the same name gives the loaded texture, whatever the key colour.
    EXPECT_EQ(manager.AddTexture("WALL.BMP", 5), wall);
    EXPECT_EQ(manager.SlotTexture(TextureManager::kSlots - 1), wall);
    EXPECT_EQ(manager.GetTextureByName("wall.bmp"), wall);
    EXPECT_TRUE(shown.empty());

    // Unknown names: the handle lookup is silent, the texture lookup shows its error.
    EXPECT_EQ(manager.GetTextureHandle("none.bmp"), 0u);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(manager.GetTextureByName("none.bmp"), nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "TextureManager.GetTextureByName() Texture Not Found:  none.bmp");

    // Removing a texture that the library does not hold must leave the slots alone, so the wall is
    // still there after this call.
    Texture stranger;
    manager.RemoveTexture(&stranger);
    EXPECT_EQ(manager.SlotTexture(TextureManager::kSlots - 1), wall);
    manager.RemoveTexture(wall);
    EXPECT_EQ(manager.SlotTexture(TextureManager::kSlots - 1), nullptr);
}

TEST_F(TextureTest, NewTexturesTakeTheHighestFreeSlot)
{
    WriteTexture("a.bmp", 2, 2);
    TextureManager& manager = TheTextureManager();
    // Fill the library with textures whose pictures are missing: each shows the texture error.
    for (std::size_t i = 0; i < TextureManager::kSlots; ++i)
        ASSERT_NE(manager.AddTexture(("missing" + std::to_string(i)).c_str(), 0), nullptr);
    // A texture whose picture fails to load still takes a slot, so there is one error for each
    // slot and the library is now full.
    EXPECT_EQ(shown.size(), TextureManager::kSlots);
    shown.clear();
    EXPECT_EQ(manager.AddTexture("a.bmp", 0), nullptr);
    EXPECT_EQ(shown, (std::vector<std::string> { TextureManager::kLibraryFull }));

    // Slots 3 and 700 are both free after this; the next texture takes 700 and leaves 3 empty.
    manager.RemoveTexture(manager.SlotTexture(3));
    manager.RemoveTexture(manager.SlotTexture(700));
    Texture* added = manager.AddTexture("a.bmp", 0);
    EXPECT_EQ(manager.SlotTexture(700), added);
    EXPECT_EQ(manager.SlotTexture(3), nullptr);
    manager.Clear();
    EXPECT_EQ(manager.SlotTexture(700), nullptr);
}

TEST_F(TextureTest, LoadFailuresAnswerFalse)
{
    // The row table sets the height limit: exactly kTextureRowTableSize rows still load, one more
    // fails.
    WriteTexture("tall.bmp", 2, kTextureRowTableSize + 1);
    WriteTexture("fits.bmp", 2, kTextureRowTableSize);
    env.folder.Write("ART/broken.bmp", "BM not a picture");
    // Well-formed files but for one header field: a depth no reader takes, and no columns.
    const std::vector<std::uint8_t> good = testsupport::EncodeBmp(2, 2, 24, {}, { 0, 0, 0, 0 });
    // Offset 28 is the low byte of the header's bit count, here turned from 24 into 32. Offset 18,
    // used below, is the low byte of the width, turned from 2 into 0.
    std::vector<std::uint8_t> deep = good;
    deep[28] = 32;
    env.folder.Write("ART/deep.bmp", testsupport::AsText(deep));
    std::vector<std::uint8_t> empty = good;
    empty[18] = 0;
    env.folder.Write("ART/empty.bmp", testsupport::AsText(empty));
    const std::string textureError = Base::GetErrorText(kErrorTextureLoad);
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = { { "missing.bmp", false }, { "broken.bmp", false }, { "tall.bmp", false },
        { "deep.bmp", false }, { "empty.bmp", false }, { "fits.bmp", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        Texture texture;
        EXPECT_EQ(texture.LoadBitmap(nullptr, c.name, 0), c.loads);
        EXPECT_EQ(shown.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            // The message gives the full path that was tried, and a failed load leaves no surface
            // behind.
            EXPECT_EQ(shown[0], textureError + "File: " + TextureFolder + c.name + "\r\n");
            EXPECT_EQ(texture.Surface(), nullptr);
        }
    }
    // Without a display there is nothing to load into.
    env.platform.display.reset();
    shown.clear();
    Texture texture;
    EXPECT_FALSE(texture.LoadBitmap(nullptr, "fits.bmp", 0));
    // The same file loaded a moment ago. This time the message is the bare error text, with no
    // line for the file.
    EXPECT_EQ(shown, (std::vector<std::string> { textureError }));
}

TEST_F(TextureTest, IndexedTexturesKeepTheirIndicesForTheRasteriser)
{
    WriteIndexed("floor.bmp", 6, 3);
    WriteIndexed("small.bmp", 2, 2, 16);
    Texture floor;
    ASSERT_TRUE(floor.LoadBitmap(nullptr, "floor.bmp", 0));
    const TextureImage image = floor.Image();
    ASSERT_NE(image.bits, nullptr);
    EXPECT_EQ(image.width, 6u);
    EXPECT_EQ(image.height, 3u);
    // Rows are pitch bytes apart, which may be more than the width of 6, so pixels are addressed
    // by pitch. The sum x + y reaches at most 7, so the wrap at 256 colours does not alter it.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.bits[y * image.pitch + x], x + y);
    ASSERT_NE(floor.Surface()->GetPalette(), nullptr);
    EXPECT_EQ(floor.Surface()->GetPalette()->entries[5], (platform::PaletteEntry { 5, 5, 5, 0 }));
    // The key colour is the surface's source key.
    floor.SetKeyColor(0);
    EXPECT_EQ(floor.Surface()->GetColorKey()->high, 0u);

    // A 16-bit texture has no image for the 8-bit rasteriser.
    WriteTexture("rgb.bmp", 2, 2);
    Texture rgb;
    ASSERT_TRUE(rgb.LoadBitmap(nullptr, "rgb.bmp", 0));
    // Null bits is the answer for a texture without 8-bit indices, so a caller has to test bits
    // before it reads pixels.
    EXPECT_EQ(rgb.Image().bits, nullptr);
}

TEST_F(TextureTest, DeviceHandlesFollowTheDisplay)
{
    // The screen is opened first because a handle comes from its device.
    OpenScreen();
    WriteTexture("wall.bmp", 4, 4);
    TextureManager& manager = TheTextureManager();
    Texture* wall = manager.AddTexture("wall.bmp", 0);
    const platform::TextureHandle first = wall->Handle();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(manager.GetTextureHandle("WALL.bmp"), first);
    EXPECT_EQ(TheDevice()->TextureSurface(first), wall->Surface());

    // A display change releases the texture and loads it again on the new device.
    TheScreen().SetMode(320, 200, 16);
    // As in OpenScreen, the recorder has to be installed again once the screen has changed.
    ErrorBox::SetHandler(recorder);
    ASSERT_NE(TheDevice(), nullptr);
    // The handle may differ from the first one, so it is read again from the texture. The Texture
    // object and its slot stay the same, which keeps pointers to it usable across the change.
    EXPECT_NE(wall->Handle(), 0u);
    EXPECT_EQ(TheDevice()->TextureSurface(wall->Handle()), wall->Surface());
    EXPECT_EQ(manager.SlotTexture(TextureManager::kSlots - 1), wall);
    EXPECT_TRUE(shown.empty());

    manager.RemoveTexture(wall);
    EXPECT_EQ(manager.GetTextureHandle("wall.bmp"), 0u);
}

} // namespace
} // namespace engine
