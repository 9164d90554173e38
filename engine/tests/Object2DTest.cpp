#include "engine/ui/Object2D.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/render/Screen.h"
#include "engine/tests/BmpFixture.h"
#include "engine/tests/TestPlatform.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Frame2D.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr std::uint16_t kRed = 0xF800;
constexpr std::uint16_t kGreen = 0x07E0;

class Object2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArtFolder = env.folder.Prefix();
        TextureFolder = ArtFolder;
        env.folder.Write("RED.bmp", engine::test::Bmp(4, 2, [](int, int) { return 0xFF0000u; }));
        env.folder.Write("GREEN.bmp", engine::test::Bmp(3, 5, [](int, int) { return 0x00FF00u; }));
        Screen& screen = TheScreen();
        screen.width = 640;
        screen.height = 480;
        screen.depth = 16;
        screen.Activate();
    }

    // Image "0" red, image "1" green; animation "BLINK" shows 0 for one tick, then 1 moved
    // right by 10 for one tick, for ever.
    void Build(Object2D& object)
    {
        object.AddImage("RED.bmp", "0", 0);
        object.AddImage("GREEN.bmp", "1", 0);
        Anim2D* blink = object.AddAnim("BLINK", -1);
        ASSERT_NE(object.AddFrame(*blink, "0", "0", 0, 0, 1), nullptr);
        ASSERT_NE(object.AddFrame(*blink, "1", "1", 10, 0, 1), nullptr);
    }

    static std::uint16_t BackPixel(int x, int y)
    {
        const platform::MemorySurface& back = *TheScreen().back;
        const std::size_t at = static_cast<std::size_t>(y) * back.Pitch() + static_cast<std::size_t>(x) * 2;
        return static_cast<std::uint16_t>(back.Pixels()[at] | back.Pixels()[at + 1] << 8);
    }

    test::TestPlatform env;
};

TEST_F(Object2DTest, DrawingShowsTheFrameAndAdvancesTheAnimation)
{
    Object2D object;
    Build(object);
    object.SetPosition(20, 30);
    object.Activate();
    ASSERT_TRUE(object.IsActive());
    ASSERT_NE(object.CurrentAnim(), nullptr);
    EXPECT_EQ(object.CurrentAnim()->GetName(), "BLINK");

    // Each frame stands for two draws (1 tick left, then 0), then the next one follows.
    const struct {
        int x;
        std::uint16_t colour;
    } draws[] = { { 20, kRed }, { 20, kRed }, { 30, kGreen }, { 30, kGreen }, { 20, kRed } };
    for (const auto& draw : draws) {
        TheScreen().Fill(0);
        EXPECT_EQ(object.GetX(), draw.x);
        object.Draw(nullptr);
        EXPECT_EQ(BackPixel(draw.x, 30), draw.colour) << draw.x;
    }

    Raster target(64, 64);
    target.Activate();
    object.SetPosition(0, 0);
    object.Draw(&target);
    const auto& pixels = target.surface->Pixels();
    EXPECT_EQ(pixels[0] | pixels[1] << 8, kRed);
}

TEST_F(Object2DTest, RectangleTakesItsSizeFromTheFirstNamedImage)
{
    Object2D empty;
    empty.AddImage("RED.bmp", "0", 0);
    empty.Activate();
    EXPECT_EQ(empty.GetRect(), platform::Rect {});
    empty.Draw(nullptr); // no animation: nothing to draw

    Object2D object;
    object.AddImage("RED.bmp", "NONE", 0); // loaded, but skipped for the size
    object.AddImage("GREEN.bmp", "1", 0);
    object.AddImage("RED.bmp", "0", 0);
    Anim2D* still = object.AddAnim("STILL", 0);
    object.AddFrame(*still, "0", "0", 2, 3, 5);
    object.SetPosition(10, 10);
    object.Activate();
    EXPECT_EQ(object.GetRect(), (platform::Rect { 12, 13, 15, 18 }));
    EXPECT_EQ(object.GetWidth(), 3);
    EXPECT_EQ(object.GetHeight(), 5);
}

TEST_F(Object2DTest, FramesNeedAKnownImage)
{
    Object2D object;
    object.AddImage("RED.bmp", "0", 0);
    Anim2D* anim = object.AddAnim("A", -1);
    EXPECT_EQ(object.AddFrame(*anim, "0", "MISSING", 0, 0, 1), nullptr);
    EXPECT_EQ(anim->Frames().Count(), 0u);
    Frame2D* blank = object.AddFrame(*anim, "0", "NONE", 0, 0, 1);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Image(), nullptr);
    EXPECT_EQ(object.ImageCount(), 1u);
    EXPECT_EQ(object.SetAnim("B"), nullptr);
    EXPECT_EQ(object.SetAnim("A"), anim);
    EXPECT_EQ(anim->CurrentFrame(), blank);
}

} // namespace
} // namespace engine
