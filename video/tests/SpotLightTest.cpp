#include "video/display/SpotLight.h"

#include "DisplayTestSupport.h"
#include "video/api/Status.h"
#include "video/display/DirectFormatters.h"
#include "video/display/DisplayControl.h"
#include "video/display/PictureBitmap.h"

#include <gtest/gtest.h>

namespace {

using namespace video;
using video::test::Pixel;
using video::test::PlanarPicture;
using video::test::ScriptedSurface;
using video::test::SurfacePixel;
using video::test::TestServices;

std::uint16_t MapAt(const DisplayBinding& b, int x, int y)
{
    return b.spotMap[static_cast<std::size_t>(y) * 352 + x];
}

TEST(SpotLight, MapPlacementAndLimits)
{
    DisplayBinding b;
    EXPECT_EQ(BuildSpotLightMap(b, 100, 100, 101), status::kUnsupportedVersion);
    EXPECT_EQ(MapAt(b, 100, 100), 5);
    EXPECT_TRUE(b.spotMapValid);

    // x - r = 360 lies right of the map: nothing placed.
    EXPECT_EQ(BuildSpotLightMap(b, 400, 100, 40), status::kSuccess);
    for (std::uint16_t f : b.spotMap)
        ASSERT_EQ(f, 5);

    // Radius 100 at (0, 0): the disc's lower-right quarter at the map's top-left corner.
    EXPECT_EQ(BuildSpotLightMap(b, 0, 0, 100), status::kSuccess);
    EXPECT_EQ(MapAt(b, 0, 0), 64); // the disc's centre
    EXPECT_EQ(MapAt(b, 74, 0), 64); // inside three quarters of the radius
    EXPECT_EQ(MapAt(b, 99, 0), SpotDiscFactor(100, 100, 199));
    EXPECT_GT(MapAt(b, 90, 0), 5);
    EXPECT_LT(MapAt(b, 90, 0), 64);
    EXPECT_EQ(MapAt(b, 100, 0), 5);
    EXPECT_EQ(MapAt(b, 71, 71), 5); // beyond the radius diagonally

    // Centres beyond any edge, large or negative, never write outside the map.
    for (const auto& [x, y] :
        { std::pair { -100, -100 }, { 2147483600, 5 }, { -2147483600, -2147483600 }, { 351, 239 } })
        EXPECT_EQ(BuildSpotLightMap(b, x, y, 100), status::kSuccess);
    EXPECT_EQ(b.spotMap.size(), 352u * 240u);
}

TEST(SpotLight, DiscFallsFromFullBrightnessToDim)
{
    // d < 0.5625 r^2 is 64; between that and r^2 it falls from 64 to 5; beyond it is 5.
    const int r = 40;
    EXPECT_EQ(SpotDiscFactor(r, r, r), 64);
    EXPECT_EQ(SpotDiscFactor(r, r, r - 29), 64); // d = 841 < 900
    EXPECT_EQ(SpotDiscFactor(r, r, r - 30), (1600 - 900) * 59 / 700 + 5); // d = h
    EXPECT_EQ(SpotDiscFactor(r, r, 0), 5); // d = r^2
}

TEST(SpotLight, ZeroRadiusDimsEveryPixel)
{
    TestServices host;
    DisplayBinding b;
    b.services = &host.services;
    PlanarPicture picture(352, 240);
    picture.FillPattern();
    ResizeView(b, 352, 240);
    ScriptedSurface surface(352, 240);
    ApplyDisplayOptions(b, displayoption::kSpotLight);
    DefineWindow(b, windowflag::kSurface, &surface);
    DefineView(b, 100, 0, 276, 240);
    ASSERT_EQ(b.formatter, &FormatPictureSpot16);
    EXPECT_EQ(DefineSpotLight(b, 0, 0, 0), status::kSuccess);
    const DisplayPicture view = picture.View();
    b.currentPicture = &view;
    RedrawView(b);
    const int y = picture.Y(100, 7);
    EXPECT_EQ(SurfacePixel(surface.memory, 1, 7), Pixel((y * 5) >> 6, picture.Cb(50, 3), picture.Cr(50, 3)));

    // A GDI conversion overwrote the map's memory: the next spot-light frame rebuilds it.
    DefineSpotLight(b, 176, 120, 50);
    ConvertToBitmap16(view, b);
    EXPECT_FALSE(b.spotMapValid);
    RedrawView(b);
    EXPECT_TRUE(b.spotMapValid);
    EXPECT_EQ(MapAt(b, 176, 120), 64);
    const int centre = picture.Y(100 + 88, 120);
    EXPECT_EQ(SurfacePixel(surface.memory, 177, 120), Pixel(centre, picture.Cb(94, 60), picture.Cr(94, 60)));
}

TEST(SpotLight, NoMapWithoutPictureBitmap)
{
    TestServices host;
    DisplayBinding b;
    b.services = &host.services;
    EXPECT_EQ(DefineSpotLight(b, 10, 10, 200), status::kSuccess);
    EXPECT_FALSE(b.spotMapValid);
}

} // namespace
