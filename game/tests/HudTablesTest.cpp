/*
 * Pins the numbers, file names and texts that the in-game display is drawn from, without opening a
 * screen or loading a picture. Each test calls a lookup or a small calculation and compares its
 * answer with values written out here. The tests share no changing state. The map tests build on
 * one another's numbers: the number of texels in the map can decide the side of its square, the
 * side goes into the corner calculation, and the texel count decides which part of the texture the
 * square shows.
 */
#include "game/hud/HudLayout.h"
#include "game/hud/HudPictures.h"
#include "game/hud/HudTexts.h"
#include "game/hud/MapSquare.h"
#include "game/powerups/PowerUpKinds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace game {
namespace {

TEST(HudLayout, PositionsOfBothLayouts)
{
    struct Case {
        const HudLayout& layout;
        const char* font;
        HudPoint time, goal, firstMarker, lastMarker, cheese, share, percent, icon;
        std::int32_t lastBaseLine;
    };
    // The first and last markers lie seven rows apart, which makes a row (369 - 110) / 7 = 37
    // pixels high in the normal layout and (148 - 43) / 7 = 15 in the low-resolution one.
    const Case cases[] = {
        { kHudLayoutNormal, "HUDFONT", { 16, 21 }, { 84, 21 }, { 0, 110 }, { 0, 369 }, { 12, 117 }, { 2, 117 },
            { 36, 117 }, { 1, 399 }, 380 },
        { kHudLayoutLowResolution, "LOWHUDFONT", { 9, 6 }, { 46, 6 }, { 0, 43 }, { 0, 148 }, { 10, 46 }, { 2, 46 },
            { 22, 46 }, { 1, 166 }, 155 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        EXPECT_STREQ(c.layout.fontName, c.font);
        EXPECT_EQ(c.layout.backdrop, (HudPoint { 0, 0 }));
        EXPECT_EQ(c.layout.timeLeft, c.time);
        EXPECT_EQ(c.layout.goalShare, c.goal);
        EXPECT_EQ(c.layout.Marker(0), c.firstMarker);
        EXPECT_EQ(c.layout.Marker(7), c.lastMarker);
        EXPECT_EQ(c.layout.BaseLine(7), c.lastBaseLine) << "the eighth player's row";
        EXPECT_EQ(c.layout.CheeseSeconds(0), c.cheese);
        EXPECT_EQ(c.layout.Share(0), c.share);
        EXPECT_EQ(c.layout.Percent(0), c.percent);
        EXPECT_EQ(c.layout.icon, c.icon);
    }
    // Addresses are compared, so HudLayoutFor has to answer the shared layout object itself and
    // not an equal copy.
    EXPECT_EQ(&HudLayoutFor(true), &kHudLayoutLowResolution);
    EXPECT_EQ(&HudLayoutFor(false), &kHudLayoutNormal);
}

TEST(HudLayout, MapScalePerMazeWidth)
{
    struct Case {
        std::uint32_t width;
        std::optional<std::uint32_t> normal, low;
    };
    // A cell takes scale texels and neighbours are parted by a line of one texel, so 8 cells at
    // scale 5 need 8 * 5 + 7 = 47 texels and 16 cells at scale 3 need 16 * 3 + 15 = 63. The
    // MapSquare tests pass these two counts in.
    const Case cases[] = {
        { 8, 5, 5 },
        { 12, 4, 4 },
        { 16, 4, 3 },
        { 10, std::nullopt, std::nullopt }, // any other width keeps the scale it had
        { 0, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapScaleFor(kHudLayoutNormal, c.width), c.normal) << c.width;
        EXPECT_EQ(MapScaleFor(kHudLayoutLowResolution, c.width), c.low) << c.width;
    }
}

TEST(HudPictures, IconFileNamesInFrameOrder)
{
    const std::vector<std::vector<std::string>> expected = {
        {},
        {},
        {},
        {}, // sequences, checked below
        { "pq34b000.bmp" },
        { "pq35b000.bmp" },
        { "pq36b000.bmp" },
        { "pq37b000.bmp" },
        { "pq38b000.bmp" },
        { "pq39b000.bmp" },
        { "pq39b030.bmp" },
        { "pq41b000.bmp" },
        { "pufrzhud.bmp" },
    };
    // Starts at 4 because the first four icons are animated and answer a list of names. Their
    // empty entries keep the index of expected equal to the icon's, so a new icon needs its entry
    // here at the same place.
    for (std::size_t i = 4; i < kHudIcons.size(); ++i)
        EXPECT_EQ(HudIconPictures(kHudIcons[i]), expected[i]) << i;
    struct Sequence {
        std::size_t icon;
        const char* first;
        const char* last;
        std::size_t frames;
    };
    // Strength and the curses count from 001, speed from 000.
    for (const Sequence& s :
        { Sequence { 0, "pq30b001.bmp", "pq30b015.bmp", 15 }, Sequence { 1, "pq31b000.bmp", "pq31b014.bmp", 15 },
            Sequence { 2, "pq32b001.bmp", "pq32b007.bmp", 7 }, Sequence { 3, "pq33b001.bmp", "pq33b005.bmp", 5 } }) {
        const auto names = HudIconPictures(kHudIcons[s.icon]);
        ASSERT_EQ(names.size(), s.frames) << s.icon;
        EXPECT_EQ(names.front(), s.first);
        EXPECT_EQ(names.back(), s.last);
        // The tenth name shows the padding to three digits: strength counts from 001 and reaches
        // 010, speed counts from 000 and reaches 009. The first five characters, such as pq30b,
        // are the stem of the sequence.
        if (s.frames > 9)
            EXPECT_EQ(names[9], std::string(s.first).substr(0, 5) + (s.icon == 1 ? "009" : "010") + ".bmp");
    }
    // The std::string makes this a comparison of characters; two plain C strings would be compared
    // by address.
    EXPECT_EQ(kHudMarkerPictures[0], std::string("pq27b020.bmp"));
    EXPECT_EQ(kHudMarkerPictures[6], std::string("pq27b010.bmp"));
}

TEST(HudPictures, IconOrderFollowsThePowerUpClasses)
{
    // The effect icons, then the carried kinds as the carried icon numbers them, then freeze.
    const char* const names[] = { "PUStrength", "PUSpeed", "PUColor", "PUCurseCam", "PUSpool", "PUZap", "PUBomb",
        "PUSticky", "PUSlippery", "PUBreakWall", "PUGrenade", "PUBuildWall", "PUFreeze" };
    // The order matters because a place in kHudIcons is also the number that CarriedIconOf
    // answers: places 4 to 11 here are the results expected below.
    for (std::size_t i = 0; i < kHudIcons.size(); ++i) {
        const PowerUpKind* kind = FindPowerUpKind(kHudIcons[i].classId);
        ASSERT_NE(kind, nullptr) << i;
        EXPECT_STREQ(kind->name, names[i]) << i;
    }
    struct Carried {
        const char* name;
        std::optional<std::uint32_t> icon;
    };
    for (const Carried& c : { Carried { "PUSpool", 4 }, Carried { "PUZap", 5 }, Carried { "PUBomb", 6 },
             Carried { "PUSticky", 7 }, Carried { "PUSlippery", 8 }, Carried { "PUBreakWall", 9 },
             Carried { "PUGrenade", 10 }, Carried { "PUBuildWall", 11 }, Carried { "PUSpeed", std::nullopt },
             Carried { "PUFreeze", std::nullopt } }) {
        // CarriedIconOf takes a class id, so the name is looked up first and must be spelt as
        // kPowerUpKinds has it. Speed and freeze have icons, at 1 and 12, but give no carried
        // icon.
        const auto* kind = std::ranges::find_if(
            kPowerUpKinds, [&](const PowerUpKind& k) { return std::string_view(k.name) == c.name; });
        EXPECT_EQ(CarriedIconOf(kind->classId), c.icon) << c.name;
    }
}

TEST(HudTexts, TimeAndShareTexts)
{
    struct Time {
        std::uint32_t seconds;
        const char* text;
    };
    // Minutes are not padded and seconds take two digits. The largest value has to be handled as
    // unsigned: 4294967295 = 71582788 * 60 + 15.
    for (const Time& t : { Time { 60, "1:00" }, Time { 59, "0:59" }, Time { 0, "0:00" }, Time { 605, "10:05" },
             Time { 0xFFFFFFFF, "71582788:15" } })
        EXPECT_EQ(TimeLeftText(t.seconds), t.text) << t.seconds;
    EXPECT_EQ(GoalShareText(50), "50%");
    EXPECT_EQ(GoalShareText(100), "100%");
}

TEST(MapSquare, SidePerScreenAndRenderMode)
{
    // In the first three cases the side is a fifth of the screen's width, 640 / 5 = 128 and 320 /
    // 5 = 64, and the texel count plays no part. In the last it is the texel count itself.
    EXPECT_EQ(MapSquareSide(640, false, 47), 128.0f);
    EXPECT_EQ(MapSquareSide(640, true, 47), 128.0f);
    EXPECT_EQ(MapSquareSide(320, false, 63), 64.0f);
    EXPECT_EQ(MapSquareSide(320, true, 63), 63.0f) << "one screen pixel per texel";
}

TEST(MapSquare, CornersTurnWithTheCamera)
{
    constexpr double kPi = std::numbers::pi;
    struct Case {
        const char* what;
        double heading;
        std::array<std::pair<float, float>, 4> corners;
    };
    // Centre (570, 69), half side 64 at 640 x 480.
    const Case cases[] = {
        { "upright", 0.0, { { { 506, 5 }, { 634, 5 }, { 634, 133 }, { 506, 133 } } } },
        { "quarter turn", kPi / 2, { { { 506, 133 }, { 506, 5 }, { 634, 5 }, { 634, 133 } } } },
        { "within a ten-thousandth of a quarter turn", kPi / 2 + 0.00005,
            { { { 506, 133 }, { 506, 5 }, { 634, 5 }, { 634, 133 } } } },
        { "half turn", kPi, { { { 634, 133 }, { 506, 133 }, { 506, 5 }, { 634, 5 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The square stays 6 pixels from the right edge and 5 from the top, which puts its centre
        // at 640 - 6 - 64 = 570 and 5 + 64 = 69. A growing heading turns it anticlockwise on the
        // screen: after a quarter turn corner 0 has gone from (506, 5) to (506, 133).
        const auto corners = MapCorners(640, 128.0f, c.heading, 47, 47);
        for (std::size_t i = 0; i < 4; ++i) {
            // Without the snap, 0.00005 radians would shift a corner by about 64 * 0.00005 =
            // 0.0032 pixels, which is more than this tolerance.
            EXPECT_NEAR(corners[i].x, c.corners[i].first, 1e-3) << i;
            EXPECT_NEAR(corners[i].y, c.corners[i].second, 1e-3) << i;
        }
    }
    // The snapped quarter turn is exactly axis-aligned.
    const auto snapped = MapCorners(640, 128.0f, kPi / 2 + 0.00005, 47, 47);
    EXPECT_EQ(snapped[0].x, 506.0f);
    EXPECT_EQ(snapped[0].y, 133.0f);
    // Turned by 45 degrees the corners reach about 90.5 pixels from the centre, past the screen's
    // top and right edges.
    const auto turned = MapCorners(640, 128.0f, kPi / 4, 47, 47);
    for (const auto& v : turned)
        EXPECT_NEAR(std::hypot(v.x - 570.0f, v.y - 69.0f), 90.51f, 0.01f);
    // The highest corner lies near 69 - 90.5 = -21.5 and the rightmost near 570 + 90.5 = 660.5, so
    // the corners are not clamped to the screen and the drawing has to accept points outside it.
    EXPECT_LT(std::min({ turned[0].y, turned[1].y, turned[2].y, turned[3].y }), 0.0f);
    EXPECT_GT(std::max({ turned[0].x, turned[1].x, turned[2].x, turned[3].x }), 640.0f);
}

TEST(MapSquare, VertexDataAndTextureCoordinates)
{
    // 16 x 16 at scale 3 in the rasteriser at 320 x 200: 63 texels on a 63-pixel square.
    const auto corners = MapCorners(320, 63.0f, 0.0, 63, 63);
    EXPECT_NEAR(corners[0].x, 320 - 6 - 63, 1e-3);
    EXPECT_NEAR(corners[0].y, 5, 1e-3);
    // The last of the 63 map texels is number 62 and the last of the texture's 128 is number 127.
    const float uMax = 62.0f / 127.0f;
    // Listed as the corners are: top left, top right, bottom right, bottom left. Texel (0, 0) is
    // at the top right, u grows downwards and v grows to the left, so the texture lies a quarter
    // turn round on an upright square.
    const std::array<std::pair<float, float>, 4> uv = { { { 0, uMax }, { 0, 0 }, { uMax, 0 }, { uMax, uMax } } };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i].tu, uv[i].first) << i;
        EXPECT_FLOAT_EQ(corners[i].tv, uv[i].second) << i;
        EXPECT_FLOAT_EQ(corners[i].z, 0.1f);
        EXPECT_FLOAT_EQ(corners[i].rhw, 0.9f);
        EXPECT_EQ(corners[i].colour, 0xFFFFFFFFu);
        EXPECT_EQ(corners[i].specular, 0xFF000000u);
    }
}

} // namespace
} // namespace game
