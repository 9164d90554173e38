#include "platform/draw/PictureFile.h"

#include "platform/WinError.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::Bitmap;
using platform::ImageStatus;
using platform::LoadPictureFile;

class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() / ("pic_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Art" / "lowres");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    void Write(const std::string& relative, const std::string& bytes)
    {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::string Name(const std::string& rest) const { return root_.string() + "\\" + rest; }
    std::filesystem::path root_;
};

TEST_F(PictureFileTest, LoadsEitherKindByItsSignatureWhateverTheNamesCase)
{
    // A 1 x 1 24-bit bitmap: headers, then one blue, green, red pixel padded to 4 bytes.
    std::string bmp = std::string("BM") + std::string("\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 16)
        + std::string("\1\0\0\0\1\0\0\0\1\0\x18\0\0\0\0\0", 16) + std::string(20, '\0') + std::string("\3\2\1\0", 4);
    Write("Art/lowres/exit.BMP", bmp);
    Write("Art/HudMap.ppm", "P6 1 1 255\n\x10\x20\x30");
    Bitmap bitmap;
    ASSERT_EQ(LoadPictureFile(Name("ART\\LOWRES\\EXIT.bmp"), bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 0x010203 }));
    ASSERT_EQ(LoadPictureFile(Name("art\\hudmap.PPM"), bitmap), ImageStatus::Ok);
    EXPECT_EQ(bitmap.pixels, (std::vector<std::uint32_t> { 0x102030 }));
}

TEST_F(PictureFileTest, MissingAndDamagedFiles)
{
    Bitmap bitmap;
    std::uint32_t error = 0;
    EXPECT_EQ(LoadPictureFile(Name("Art\\none.bmp"), bitmap, &error), ImageStatus::CannotRead);
    EXPECT_EQ(error, platform::winerror::kFileNotFound);
    Write("Art/bad.bmp", "BM\1\2");
    EXPECT_EQ(LoadPictureFile(Name("Art\\bad.bmp"), bitmap, &error), ImageStatus::Truncated);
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
    if (!dist || !std::filesystem::exists(std::filesystem::path(dist) / "ART"))
        GTEST_SKIP() << "no installed art folder";
    const std::filesystem::path art = std::filesystem::path(dist) / "ART";
    const std::pair<const char*, std::uint32_t> folders[]
        = { { "", 16 }, { "8bitHi", 8 }, { "lowres", 16 }, { "8bit", 8 } };
    for (const auto& [folder, depth] : folders) {
        int loaded = 0;
        for (const auto& entry : std::filesystem::directory_iterator(art / folder)) {
            std::string extension = entry.path().extension().string();
            for (char& c : extension)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension != ".bmp" || !entry.is_regular_file())
                continue;
            SCOPED_TRACE(entry.path().string());
            Bitmap bitmap;
            ASSERT_EQ(LoadPictureFile(entry.path().string(), bitmap), ImageStatus::Ok);
            EXPECT_EQ(bitmap.bitsPerPixel, depth);
            ++loaded;
        }
        EXPECT_GT(loaded, 0) << folder;
    }
}

} // namespace
