/*
 * Writes small pictures into the test folder and checks how rasters find, draw and store them. The
 * screen's size and depth are set first, because a raster picks its folder variant and gets its
 * surface when it is activated. Drawing goes to the screen's back surface or to another raster,
 * and the tests read the resulting 16-bit pixels directly. Screen, folder paths and resolution
 * flag are shared globals: SetUp fills the paths, and Open prepares the screen.
 */
#include "engine/render/Raster.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestPlatform.h"
#include "platform/draw/Blit.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 24-bit BMP of the given size, every pixel of one colour (0xRRGGBB), black in its left column.
std::string SolidBmp(std::uint32_t width, std::uint32_t height, std::uint32_t colour)
{
    return testsupport::Bmp24(width, height, [colour](int x, int) { return x == 0 ? 0u : colour; });
}

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArtFolder = test.folder.Prefix();
        TextureFolder = ArtFolder;
        std::filesystem::create_directories(test.folder.Path() / "lowres");
        // Both pictures have the same name but different sizes, so a loaded width of 4 or 2 tells
        // which folder was used.
        test.folder.Write("PIC.bmp", SolidBmp(4, 2, 0xFF0000));
        test.folder.Write("lowres/PIC.bmp", SolidBmp(2, 1, 0xFF0000));
    }

    Screen& Open(std::uint32_t width, std::uint32_t height, std::uint32_t depth)
    {
        Screen& screen = TheScreen();
        screen.width = width;
        screen.height = height;
        screen.depth = depth;
        screen.Activate();
        return screen;
    }

    test::TestPlatform test;
};

TEST_F(RasterTest, FolderVariantFollowsDepthAndResolution)
{
    struct Case {
        std::uint32_t depth;
        bool lowResolution;
        const char* folder;
    };
    // Depth 8 has a folder of its own for either resolution. At the other depths tried here only
    // the low-resolution flag matters, and depth 0 gives the same folder as 16.
    const Case cases[] = {
        { 8, true, "8bit\\" },
        { 8, false, "8bitHi\\" },
        { 16, true, "lowres\\" },
        { 0, true, "lowres\\" },
        { 16, false, "" },
    };
    for (const Case& c : cases) {
        TheScreen().depth = c.depth;
        LowResolutionActive = c.lowResolution;
        EXPECT_EQ(Raster::FolderVariant(), c.folder) << c.depth << " " << c.lowResolution;
    }
}

TEST_F(RasterTest, LoadsTheVariantOfTheCurrentDisplay)
{
    Open(640, 480, 16);
    Raster full;
    // The file on disk is PIC.bmp, so the lookup must ignore letter case even where the file
    // system does not.
    full.SetFileName("pic.BMP");
    full.Activate();
    ASSERT_FALSE(full.HasError());
    EXPECT_EQ(full.Width(), 4u);
    LowResolutionActive = true;
    Raster low;
    low.SetFileName("PIC.bmp");
    low.Activate();
    ASSERT_FALSE(low.HasError());
    EXPECT_EQ(low.Width(), 2u);
    EXPECT_EQ(RasterList().Count(), 2u);
    low.Deactivate();
    EXPECT_EQ(RasterList().Count(), 1u);
}

TEST_F(RasterTest, TransparentRasterKeepsPixelsUnderBlack)
{
    Screen& screen = Open(640, 480, 16);
    // In this 5-6-5 format 0x001F is pure blue and 0xF800 pure red, so background and picture are
    // easy to tell apart.
    screen.Fill(0x001F);
    for (const bool transparent : { true, false }) {
        Raster raster(0, 0, transparent ? Raster::kTransparent : 0);
        raster.SetFileName("PIC.bmp");
        raster.Activate();
        raster.DrawAt(10, 0, true);
        ASSERT_FALSE(raster.HasError());
        const auto& pixels = screen.back->Pixels();
        // Each pixel takes two bytes, low byte first. The picture's black column lands at x = 10
        // and its first red one at 11; the row is 0, so no row offset is needed.
        auto at = [&](int x) { return pixels[x * 2] | (pixels[x * 2 + 1] << 8); };
        EXPECT_EQ(at(10), transparent ? 0x001F : 0x0000) << transparent;
        EXPECT_EQ(at(11), 0xF800) << transparent;
    }
}

TEST_F(RasterTest, PicturesReachingPastTheScreenAreDrawnUpToItsEdge)
{
    Screen& screen = Open(640, 480, 16);
    const auto& pixels = screen.back->Pixels();
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 2;
        return pixels[i] | (pixels[i + 1] << 8);
    };
    // The picture is 4 by 2 with a black left column. Drawn at (-2, -1), its columns 2 and 3 land
    // at x = 0 and 1 and its second row at y = 0, so (1, 0) is red. A seenX of -1 means that no
    // pixel is looked at.
    const struct {
        const char* what;
        int x;
        int y;
        int seenX; // a pixel that shows the picture's red
        int seenY;
    } cases[] = {
        { "past the right edge", 638, 0, 639, 1 },
        { "past the bottom edge", 100, 479, 101, 479 },
        { "past the left and top edges", -2, -1, 1, 0 },
        { "wholly off the screen", 700, 500, -1, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screen.Fill(0x001F);
        Raster picture;
        picture.SetFileName("PIC.bmp");
        picture.Activate();
        picture.DrawAt(c.x, c.y, true);
        EXPECT_FALSE(picture.HasError());
        if (c.seenX >= 0)
            EXPECT_EQ(at(c.seenX, c.seenY), 0xF800);
        // The same through the stretching copy (as font cells are drawn).
        screen.Fill(0x001F);
        picture.DrawStretched({ 0, 0, 4, 2 }, { c.x, c.y, c.x + 4, c.y + 2 }, true);
        EXPECT_FALSE(picture.HasError());
        if (c.seenX >= 0)
            EXPECT_EQ(at(c.seenX, c.seenY), 0xF800);
    }
}

TEST_F(RasterTest, BlankRasterAndStretchToRaster)
{
    Open(640, 480, 16);
    // Without a file name, activation creates a surface of the given size instead of loading a
    // bitmap.
    Raster blank(64, 32);
    blank.Activate();
    ASSERT_TRUE(blank.surface);
    EXPECT_EQ(blank.surface->Width(), 64u);
    Raster picture;
    picture.SetFileName("PIC.bmp");
    picture.Activate();
    // The source starts at column 1 to leave out the black one, so a 3 by 2 red area fills the
    // whole target and pixel 0 is red.
    picture.StretchToRaster(blank, { 1, 0, 4, 2 }, { 0, 0, 64, 32 }, true);
    ASSERT_FALSE(picture.HasError());
    const auto& pixels = blank.surface->Pixels();
    EXPECT_EQ(pixels[0] | (pixels[1] << 8), 0xF800);
}

// A picture that cannot be read is offered for retrying, and giving up ends the program; a missing
// one is told as not found, one that is there but is no picture as damaged, with its path.
TEST_F(RasterTest, UnreadableBitmapReportsAndEndsOnCancel)
{
    Open(640, 480, 16);
    std::filesystem::create_directories(test.folder.Path() / "DATA");
    test.folder.Write("DATA/KaLibFac.txt", "2007 File\n");
    test.folder.Write("DATA/KaAppFac.txt", "2028 Maze\n");
    test.folder.Write("DATA/KaLibErr.txt", "0xE0070001 The file was not found.\n0xE0070002 The file is damaged.\n");
    test.folder.Write("DATA/KaAppErr.txt", "\n");
    test.folder.Write("LATE.bmp", "not a picture");
    const struct {
        const char* file;
        const char* told;
    } cases[] = {
        { "LATE.bmp", "The file is damaged." },
        { "GONE.bmp", "The file was not found." },
    };
    for (const auto& c : cases) {
        test.messageBox->shown.clear();
        // One Retry is scripted. It leads to a second failed attempt and a second box, after which
        // the program ends, hence two boxes for each file.
        test.messageBox->answers = { platform::MessageAnswer::Retry };
        Raster raster;
        raster.SetFileName(c.file);
        EXPECT_THROW(raster.Activate(), test::ProcessExited);
        ASSERT_EQ(test.messageBox->shown.size(), 2u) << c.file;
        for (const auto& shown : test.messageBox->shown)
            EXPECT_EQ(shown.buttons, platform::MessageButtons::RetryCancel) << shown.text;
        // The message file's text as it stands, then the picture that could not be read.
        EXPECT_NE(test.messageBox->shown[0].text.find(
                      std::string(c.told) + "\r\nFile: " + test.folder.Prefix() + c.file + "\r\n"),
            std::string::npos)
            << test.messageBox->shown[0].text;
    }
}

TEST_F(RasterTest, FileFormStoresTheSizeOnlyWithoutABitmap)
{
    Raster blank(64, 32, Raster::kTransparent);
    blank.SetName("BLANK");
    Raster picture;
    picture.SetFileName("PIC.bmp");
    const std::string folder = test.folder.Prefix();
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "rasters.bin", "Rasters"));
        blank.Save(file);
        picture.Save(file);
        ASSERT_TRUE(file.Close());
    }
    const std::string bytes = test.folder.ReadAll("rasters.bin").substr(128);
    // Name, file name (resource part), file name again, flags, then width and height.
    std::string expected = std::string("BLANK") + std::string(27, '\0');
    expected += std::string("NONE") + std::string(9, '\0');
    expected += std::string("NONE") + std::string(9, '\0');
    // Flags, width and height are 32-bit little-endian: 0x00010000 for the transparent flag, then
    // 64 and 32. That makes 32 + 13 + 13 + 4 + 8 = 70 bytes for the blank; the picture's record
    // ends after its flags, at 62.
    expected += std::string("\x00\x00\x01\x00\x40\x00\x00\x00\x20\x00\x00\x00", 12);
    ASSERT_EQ(bytes.size(), expected.size() + 32 + 13 + 13 + 4);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);

    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "rasters.bin"));
    // The records carry no class id here and must be read in the order they were saved. Load does
    // not open the bitmap, so the picture's width is still 0 afterwards.
    Raster readBlank;
    readBlank.Load(file);
    Raster readPicture;
    readPicture.Load(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(readBlank.GetName(), "BLANK");
    EXPECT_TRUE(readBlank.IsTransparent());
    EXPECT_EQ(readBlank.Width(), 64u);
    EXPECT_EQ(readBlank.Height(), 32u);
    EXPECT_EQ(readPicture.GetFileName(), "PIC.bmp");
    EXPECT_EQ(readPicture.Width(), 0u);
}

} // namespace
} // namespace engine
