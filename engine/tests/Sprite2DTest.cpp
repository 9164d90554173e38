/*
 * Checks reading a point from text, drawing a sprite on the back buffer, and storing a sprite in a
 * binary file. The fixture opens a 640 by 480 screen and supplies a small two-coloured bitmap, so
 * single pixels show where and how large it was drawn. Text input goes through a real file,
 * written anew for each call of OpenText.
 */
#include "engine/render/Sprite2D.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/ObjectFactory.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

// Colours as the 16-bit screen holds them: red in the top five bits, blue in the lowest five.
constexpr std::uint16_t kRed565 = 0xF800;
constexpr std::uint16_t kBlue = 0x001F;

class Sprite2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Left half red, right half blue.
        env.folder.Write(
            "HALVES.bmp", testsupport::Bmp24(4, 2, [](int x, int) { return x < 2 ? 0xFF0000u : 0x0000FFu; }));
        test::OpenScreen640(env.folder);
        // Starts black, so a pixel that no sprite has touched reads 0.
        TheScreen().Fill(0);
    }

    File& OpenText(const std::string& text)
    {
        env.folder.Write("text.txt", text);
        // Replaces the file of the previous call, so a reference returned earlier is no longer
        // valid.
        file_ = std::make_unique<File>();
        EXPECT_TRUE(file_->Open(env.folder.Prefix().c_str(), "text.txt", File::kRead, false));
        return *file_;
    }

    // Declared before file_, so it is destroyed after it: the file is closed while its folder
    // still exists.
    test::TestPlatform env;

private:
    std::unique_ptr<File> file_;
};

TEST_F(Sprite2DTest, PointReadsEitherTextForm)
{
    const struct {
        const char* line;
        Point expected;
    } cases[] = {
        { "10, 20\n", { 10, 20 } },
        { "-3 4\n", { -3, 4 } },
        { "7,8\n", { 7, 8 } },
        { "5\n", { 1, 1 } }, // one number: the point stays as it was
        { "left top\n", { 1, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting at 1, 1 instead of 0, 0 tells a point left alone from one that was reset.
        Point point { 1, 1 };
        point.ParseText(OpenText(c.line));
        EXPECT_EQ(point.x, c.expected.x);
        EXPECT_EQ(point.y, c.expected.y);
    }
}

TEST_F(Sprite2DTest, RenderCentreAndFullScreen)
{
    Sprite2D sprite;
    sprite.raster.SetFileName("HALVES.bmp");
    sprite.position = { 100, 50 };
    sprite.Activate();
    ASSERT_FALSE(sprite.raster.HasError());
    sprite.Render();
    EXPECT_EQ(test::BackPixel(100, 50), kRed565);
    EXPECT_EQ(test::BackPixel(103, 51), kBlue);
    // One pixel to the right of the four-pixel bitmap, so nothing may be drawn there.
    EXPECT_EQ(test::BackPixel(104, 51), 0);

    sprite.CenterOnScreen();
    // (640 - 4) / 2 = 318 and (480 - 2) / 2 = 239.
    EXPECT_EQ(sprite.position.x, 318);
    EXPECT_EQ(sprite.position.y, 239);

    // The four columns stretch to 160 pixels each, so red meets blue at 320, whatever the sprite's
    // position is.
    sprite.DrawFullScreen();
    EXPECT_EQ(test::BackPixel(0, 0), kRed565);
    EXPECT_EQ(test::BackPixel(319, 479), kRed565);
    EXPECT_EQ(test::BackPixel(320, 0), kBlue);
    EXPECT_EQ(test::BackPixel(639, 479), kBlue);
}

TEST_F(Sprite2DTest, TextAndFileFormsHoldThePosition)
{
    Sprite2D read;
    read.ParseText(OpenText("12, -7\nNEXT\n"));
    EXPECT_EQ(read.position.x, 12);
    EXPECT_EQ(read.position.y, -7);

    const std::string folder = env.folder.Prefix();
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "sprite.bin", "Sprite"));
        // The base class's Save is named explicitly to write the class id, which the sprite's own
        // Save does not. ObjectFactory needs the id first to know what to create.
        read.Object::Save(file);
        read.Save(file);
        ASSERT_TRUE(file.Close());
    }
    // The class id, then x and y: the raster is not part of the record.
    EXPECT_EQ(env.folder.ReadAll("sprite.bin").substr(128), std::string("\x62\x20\x0C\0\0\0\xF9\xFF\xFF\xFF", 10));
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "sprite.bin"));
    std::unique_ptr<Object> loaded(ObjectFactory(file, Object::kClassId));
    ASSERT_NE(loaded, nullptr);
    // Must hold before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(loaded->IsKindOf(Sprite2D::kClassId));
    EXPECT_TRUE(loaded->IsKindOf(Element::kClassId));
    EXPECT_EQ(static_cast<Sprite2D&>(*loaded).position.y, -7);
}

} // namespace
} // namespace engine
