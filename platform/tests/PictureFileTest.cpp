/*
 * Loads pictures through LoadPictureFile and checks pixels, status and error code. The fixture
 * writes small files into a temporary folder and asks for them with backslashes and different
 * letter case, as Windows paths allow. A last test, outside the fixture, loads the pictures of an
 * installed art folder when there is one.
 */
#include "platform/draw/PictureFile.h"

#include "platform/WinError.h"
#include "platform/text/AsciiCase.h"
#include "tests/support/BmpFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using platform::DecodedImage;
using platform::ImageStatus;
using platform::LoadPictureFile;

class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder_.Path() / "Art" / "lowres"); }
    // Takes a path with forward slashes, while Name builds the one to load with backslashes.
    void Write(const std::string& relative, const std::string& bytes) { folder_.Write(relative, bytes); }
    std::string Name(const std::string& rest) const { return folder_.Path().string() + "\\" + rest; }
    testsupport::TempFolder folder_;
};

TEST_F(PictureFileTest, LoadsEitherKindByItsSignatureWhateverTheNamesCase)
{
    Write("Art/lowres/exit.BMP", testsupport::Bmp24(1, 1, [](int, int) { return 0x010203u; }));
    // The header declares one pixel, and its three bytes are red, green and blue: 10 20 30 becomes
    // 0x102030.
    Write("Art/HudMap.ppm", "P6 1 1 255\n\x10\x20\x30");
    DecodedImage bitmap;
    ASSERT_EQ(LoadPictureFile(Name("ART\\LOWRES\\EXIT.bmp"), bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 0x010203 }));
    ASSERT_EQ(LoadPictureFile(Name("art\\hudmap.PPM"), bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 0x102030 }));
}

TEST_F(PictureFileTest, MissingAndDamagedFiles)
{
    DecodedImage bitmap;
    std::uint32_t error = 0;
    EXPECT_EQ(LoadPictureFile(Name("Art\\none.bmp"), bitmap, &error), ImageStatus::CannotRead);
    EXPECT_EQ(error, platform::winerror::kFileNotFound);
    // The signature is there but the header breaks off after four bytes, so the file counts as
    // truncated. The empty file below has no signature at all and is not recognised.
    Write("Art/bad.bmp", "BM\1\2");
    EXPECT_EQ(LoadPictureFile(Name("Art\\bad.bmp"), bitmap, &error), ImageStatus::Truncated);
    // The file could be read, so the error left by the missing file is reset to 0; damage shows in
    // the status alone.
    EXPECT_EQ(error, 0u);
    Write("Art/empty.bmp", "");
    EXPECT_EQ(LoadPictureFile(Name("Art\\empty.bmp"), bitmap), ImageStatus::NotRecognised);
}

} // namespace

namespace {

// Every picture of the installed art folder loads, at the depth of its folder (the folder also
// holds the models and their animation files).
TEST(PictureFile, LoadsTheInstalledArt)
{
    const char* dist = std::getenv("ZORBY_DIST");
    // Without the variable or the folder the test is skipped, not failed, so it can run on
    // machines with no installation.
    if (!dist || !std::filesystem::exists(std::filesystem::path(dist) / "ART"))
        GTEST_SKIP() << "no installed art folder";
    const std::filesystem::path art = std::filesystem::path(dist) / "ART";
    // The empty name stands for the art folder itself. The iteration does not descend, so each
    // subfolder is listed with its own depth.
    const std::pair<const char*, std::uint32_t> folders[]
        = { { "", 16 }, { "8bitHi", 8 }, { "lowres", 16 }, { "8bit", 8 } };
    for (const auto& [folder, depth] : folders) {
        int loaded = 0;
        for (const auto& entry : std::filesystem::directory_iterator(art / folder)) {
            if (!platform::EqualsIgnoreCase(entry.path().extension().string(), ".bmp") || !entry.is_regular_file())
                continue;
            SCOPED_TRACE(entry.path().string());
            DecodedImage bitmap;
            ASSERT_EQ(LoadPictureFile(entry.path().string(), bitmap), ImageStatus::Ok);
            EXPECT_EQ(bitmap.bitsPerPixel, depth);
            ++loaded;
        }
        // Without this check a folder with no pictures would pass unnoticed.
        EXPECT_GT(loaded, 0) << folder;
    }
}

} // namespace
