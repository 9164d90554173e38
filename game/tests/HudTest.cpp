/*
 * Runs the in-game display on an opened screen with small picture files and checks what it loads,
 * remembers and draws. Activate loads the pictures and picks layout, font and map scale from the
 * resolution and the maze's width, so a test prepares files, fonts and sizes before calling it.
 * Render then asks the feed about the local character, reads the maze and the grid, and draws the
 * panel, the map or neither, according to displayMode. Update watches the joystick button and
 * steps that mode. The tests read the results back from the display's own state, from icon frames
 * and from pixels.
 */
#include "game/hud/Hud.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/input/Input.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Font.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/Texture.h"
#include "engine/render/kaListFontSL.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/SoundTest.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/Object2D.h"
#include "game/files/WallKinds.h"
#include "game/hud/HudFeed.h"
#include "game/hud/TheHud.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/testing/GameTestSupport.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace game::test {
namespace {

// A joystick whose HUD button goes down in the frames the test asks for.
class ScriptedButtons : public engine::Input {
public:
    void Update() override { }
    engine::DirectionCode GetDirection() const override { return engine::direction::kNone; }
    void GetAxis(float& x, float& y) const override { x = y = 0.0f; }
    // Holds in each frame for as long as the code stays in the set, unlike a real press, which
    // lasts one frame. A test can therefore set the button once and have each Update count as a
    // new press.
    bool WasPressed(std::uint32_t code) const override { return pressed.contains(code); }
    bool WasReleased(std::uint32_t) const override { return false; }
    bool IsDown(std::uint32_t code) const override { return pressed.contains(code); }
    std::set<std::uint32_t> pressed;
};

// The camera and the local character as a test sets them.
class StubFeed : public HudFeed {
public:
    // The feed's answers ignore the character passed in, so these tests do not show which
    // character the display asked about.
    double CameraHeading() const override { return camera; }
    std::uint8_t HeadingOf(const SlotCharacter&) const override { return heading; }
    std::uint16_t CarriedClass(const SlotCharacter&) const override { return carried; }
    bool HoldsPowerUp(const SlotCharacter&, std::uint16_t classId) const override { return held.contains(classId); }
    double camera = 0.0;
    std::uint8_t heading = 0;
    std::uint16_t carried = 0;
    std::set<std::uint16_t> held;
};

// Every picture of the display as a small bitmap in the art folder, the map picture, the 640 x 480
// screen and a maze of the given side whose tiles are all unclaimed.
class HudTest : public testing::Test {
protected:
    explicit HudTest(std::uint32_t side = 8)
    {
        // The size is of no matter to these tests, which look at counts and frame names and not at
        // the icons' pixels. The files have to exist before Activate, which reports a picture it
        // cannot load.
        const auto picture = testsupport::Bmp16(4, 4, [](int, int) { return 0x808080u; });
        for (const HudIcon& icon : kHudIcons)
            for (const std::string& name : HudIconPictures(icon))
                env.folder.Write(name, picture);
        for (const char* marker : kHudMarkerPictures)
            env.folder.Write(marker, picture);
        env.folder.Write(kHudBackdropPicture, picture);
        WriteMapPicture(128, 128);
        engine::InstallRender3DHooks(engine::TheScreen());
        engine::test::OpenScreen640(env.folder);
        // Set after OpenScreen640, which puts in a box of its own. Giving up ends the retries, so
        // a failed load adds one entry to errors and the test goes on.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        SetSide(side);
        // Slot 0 is the local player: ReadMap takes the player's cell from this character.
        maze.players.slots[0].character = &character;
    }
    ~HudTest() override
    {
        // Runs while the platform, maze and grid are still there. The handler captures this
        // fixture, so it has to go before the fixture does.
        hud.Deactivate();
        engine::ErrorBox::SetHandler(nullptr);
    }

    // The grid keeps pointers into tiles. Replacing the vector leaves the old ones dangling, so
    // each tile is handed to the grid again; a test that resizes tiles in another way must do the
    // same. The cell count has to stay width times height.
    void SetSide(std::uint32_t side)
    {
        maze.rules.width = maze.rules.height = side;
        maze.rules.cellCount = side * side;
        grid.SetSize(side, side);
        tiles = std::vector<Tile>(side * side);
        for (std::size_t i = 0; i < tiles.size(); ++i)
            grid.SetTile(i, &tiles[i]);
    }

    void WriteMapPicture(std::uint32_t width, std::uint32_t height)
    {
        // A binary PPM: a text header, then three bytes for each pixel, 128 * 128 * 3 = 49152 for
        // the usual picture.
        env.folder.Write(kHudMapPicture,
            "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n"
                + std::string(static_cast<std::size_t>(width) * height * 3, '\x20'));
    }

    // Frames are named by their place in the animation, counted from "0", so the name tells how
    // far an icon has advanced. The icon must have a current animation, as after Activate.
    static std::string FrameOf(const engine::Object2D& icon)
    {
        return std::string(icon.CurrentAnim()->CurrentFrame()->GetName());
    }

    engine::test::TestPlatform env;
    std::vector<std::string> errors;
    Maze maze;
    CellGrid grid;
    std::vector<Tile> tiles;
    FakeCharacter character;
    // Declared after the maze and the grid because it is built from them and has to be destroyed
    // before them.
    Hud hud { maze, grid };
};

TEST_F(HudTest, ActivatingAgainKeepsOneSetOfPictures)
{
    // Covers both ways of activating again: run 1 activates a display that is still active, run 2
    // one that was deactivated. Pictures added a second time would give strength 30 frames in
    // place of 15.
    for (int run = 0; run < 3; ++run) {
        hud.Activate();
        if (run == 1)
            hud.Deactivate();
    }
    // The message is evaluated when the check fails, and then the list has a first entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (std::size_t i = 0; i < Hud::kIconCount; ++i) {
        ASSERT_NE(hud.Icon(i), nullptr);
        EXPECT_EQ(hud.Icon(i)->ImageCount(), kHudIcons[i].frames) << "icon " << i;
        EXPECT_EQ(hud.Icon(i)->CurrentAnim()->Frames().Count(), kHudIcons[i].frames) << "icon " << i;
    }
    ASSERT_NE(hud.GetMapTexture(), nullptr);
    EXPECT_EQ(hud.GetMapTexture()->Surface()->Width(), 128u);
    EXPECT_TRUE(hud.Marker(3).raster.IsTransparent());
}

TEST_F(HudTest, MapPictureThatCannotBePaintedIsRefused)
{
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string bmp = testsupport::Bmp24(128, 128, [](int, int) { return 0x102030u; });
    // Each file breaks one condition: both sides too small, the width alone too small, the right
    // size in another format, and a right header with 100 bytes of pixels where 49152 are due.
    const Case cases[] = {
        { "smaller than the map", "P6\n64 64\n255\n" + std::string(64 * 64 * 3, '\x20') },
        { "narrower than the texture", "P6\n100 128\n255\n" + std::string(100 * 128 * 3, '\x20') },
        { "a bitmap under the map's name", bmp },
        { "cut short", "P6\n128 128\n255\n" + std::string(100, '\x20') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        env.folder.Write(kHudMapPicture, c.file);
        // With the panel left out, a coloured pixel found below could come from the map alone.
        hud.displayMode = Hud::kMapOnly;
        hud.Activate();
        EXPECT_EQ(hud.GetMapTexture(), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("HudMap.ppm"), std::string::npos) << errors[0];
        engine::TheScreen().Fill(0);
        hud.Render();
        // Samples 20 by 20 points, seven pixels apart, over the corner where the map's square, 506
        // to 634 by 5 to 133, would lie.
        for (int y = 0; y < 140; y += 7)
            for (int x = 500; x < 640; x += 7)
                ASSERT_EQ(engine::test::BackPixel(x, y), 0) << "no map drawn at " << x << "," << y;
        // Lets the next case load its own file from the start.
        hud.Deactivate();
    }
}

TEST_F(HudTest, LayoutFontAndMapScaleFollowTheResolutionAtEachActivation)
{
    auto* normalFont = new engine::Font(12, 16);
    normalFont->SetName("HUDFONT");
    auto* lowFont = new engine::Font(5, 7);
    lowFont->SetName("LOWHUDFONT");
    engine::FontList().Append(normalFont);
    engine::FontList().Append(lowFont);
    SetSide(16);
    struct Case {
        bool low;
        engine::Font* font;
        std::uint32_t scale;
        std::int32_t iconY;
    };
    // The normal case comes back at the end to show that a low-resolution activation leaves
    // nothing behind.
    for (const Case& c :
        { Case { false, normalFont, 4, 399 }, Case { true, lowFont, 3, 166 }, Case { false, normalFont, 4, 399 } }) {
        SCOPED_TRACE(c.low);
        engine::LowResolutionActive = c.low;
        hud.Activate();
        EXPECT_EQ(hud.GetFont(), c.font);
        EXPECT_EQ(hud.mapScale, c.scale);
        EXPECT_EQ(hud.Icon(kSpeedIcon)->GetY(), c.iconY);
        EXPECT_EQ(hud.Icon(kSpeedIcon)->GetX(), 1);
        hud.Deactivate();
    }
    // A width of no layout keeps the scale.
    SetSide(10);
    engine::LowResolutionActive = true;
    hud.Activate();
    // The 4 comes from the last activation above, at width 16. MapScaleFor has no answer for width
    // 10, so even the change to low resolution leaves it alone.
    EXPECT_EQ(hud.mapScale, 4u);
}

TEST_F(HudTest, IconsOfTheLocalCharacterAdvanceOnlyWhenDrawn)
{
    StubFeed feed;
    hud.SetFeed(&feed);
    hud.Activate();
    hud.displayMode = Hud::kPanelOnly;
    auto* font = new engine::Font(12, 16);
    font->SetName("HUDFONT");
    engine::FontList().Append(font);
    // The font is looked up at activation, so the display is activated again now that the list
    // holds it.
    hud.Activate();
    feed.held = { 0x2831, 0x2836 }; // speed and freeze
    hud.Render();
    hud.Render();
    // The first picture of an animated icon is shown for two draws.
    EXPECT_EQ(FrameOf(*hud.Icon(kSpeedIcon)), "1");
    EXPECT_EQ(FrameOf(*hud.Icon(kStrengthIcon)), "0");
    EXPECT_EQ(FrameOf(*hud.Icon(kColourCurseIcon)), "0");
    // A carried kind without an icon of its own draws icon 0 while no carryable kind has set
    // another; with strength too it advances twice a frame.
    feed.held = { 0x2832 };
    feed.carried = 0x2832;
    hud.Render();
    // Strength's icon is drawn twice in this frame, once as held and once as carried icon 0, which
    // uses up the two draws of its first picture. The next frame's two draws take it from "1" to
    // "3".
    EXPECT_EQ(FrameOf(*hud.Icon(kStrengthIcon)), "1");
    hud.Render();
    EXPECT_EQ(FrameOf(*hud.Icon(kStrengthIcon)), "3");
    // The panel is not drawn in map mode: nothing advances.
    hud.displayMode = Hud::kMapOnly;
    hud.Render();
    EXPECT_EQ(FrameOf(*hud.Icon(kStrengthIcon)), "3");
}

TEST_F(HudTest, TheCarriedKindChoosesItsIconWhichStaysUntilAnotherKindIsCarried)
{
    StubFeed feed;
    hud.SetFeed(&feed);
    auto* font = new engine::Font(12, 16);
    font->SetName("HUDFONT");
    engine::FontList().Append(font);
    hud.Activate();
    hud.displayMode = Hud::kPanelOnly;
    feed.carried = 0x2845; // grenade
    hud.Render();
    EXPECT_EQ(hud.carriedIcon, 10u);
    feed.carried = 0;
    hud.Render();
    // The icon changes when CarriedIconOf has an answer, and class 0 has none.
    EXPECT_EQ(hud.carriedIcon, 10u) << "kept when nothing is carried";
    feed.carried = 0x2846; // zap
    hud.Render();
    EXPECT_EQ(hud.carriedIcon, 5u);
}

TEST_F(HudTest, MapReadsTheGridAndTheLocalPlayer)
{
    tiles[3].SetColour(5);
    // Asserted because the wall checks below mean nothing if the wall was refused. Column 2, row 1
    // is cell 1 * 8 + 2 = 10, as cells are stored row by row.
    ASSERT_TRUE(grid.PlaceWall(2, 1, CreateWallA(kPlainWall), 2));
    character.column = 6;
    character.row = 2;
    StubFeed feed;
    feed.heading = 200;
    hud.SetFeed(&feed);
    // Needs no activation: the picture is built from maze, grid and feed, without the texture.
    const MapPicture picture = hud.ReadMap();
    EXPECT_EQ(picture.width, 8u);
    EXPECT_EQ(picture.cells[3].owner, 5);
    EXPECT_EQ(picture.cells[0].owner, kNeutralColour);
    EXPECT_TRUE(picture.cells[1 * 8 + 2].wallA);
    EXPECT_FALSE(picture.cells[1 * 8 + 2].wallB);
    ASSERT_TRUE(picture.player.has_value());
    EXPECT_EQ(*picture.player, std::pair(6u, 2u));
    EXPECT_EQ(picture.heading, 200);
}

TEST_F(HudTest, MapIsPaintedIntoTheTextureAndDrawnInTheCorner)
{
    for (Tile& tile : tiles)
        tile.SetColour(1);
    hud.Activate();
    hud.displayMode = Hud::kMapOnly;
    engine::TheScreen().Fill(0);
    engine::TheScreen().ClearViewport();
    hud.Render();
    const auto& surface = *hud.GetMapTexture()->Surface();
    // At width 8 the scale is 5, so texels 0 to 4 belong to the first cell and texel 5 is the line
    // between it and its neighbour. Texel 2 is the middle of the cell.
    EXPECT_EQ(engine::test::Pixel16(surface, 2, 2), hud.GetMapColours().pixels16[1]);
    EXPECT_EQ(engine::test::Pixel16(surface, 5, 2), hud.GetMapColours().pixels16[kMapOpenEdge]);
    // Upright, texel (0, 0) lies at the square's top-right corner (634, 5): the first cell, red, is
    // near it; left of the square the screen is untouched.
    const std::uint16_t corner = engine::test::BackPixel(628, 11);
    // The top five bits of a 16-bit pixel are red, 31 at most. The bound of 28 leaves room for
    // rounding and filtering when 47 texels are stretched over 128 pixels.
    EXPECT_GE(corner >> 11, 28) << std::hex << corner;
    EXPECT_EQ(engine::test::BackPixel(500, 69), 0);
}

TEST(TheHud, OneDisplayOverTheSessionThatStartsAsConstructed)
{
    engine::test::TestPlatform env;
    Hud& hud = TheHud();
    EXPECT_EQ(&hud, &TheHud());
    EXPECT_EQ(hud.displayMode, Hud::kNothing);
    EXPECT_EQ(hud.carriedIcon, 0u);
    EXPECT_EQ(hud.mapScale, 5u);
    // Moved off its starting value so that the reset at the end has something to undo.
    hud.carriedIcon = 9;
    GameSession().rules.width = 8;
    TheCellGrid.SetSize(8, 8);
    EXPECT_EQ(hud.ReadMap().width, 8u) << "it reads the session and the maze's grid";
    engine::globals::ResetAll();
    EXPECT_EQ(TheHud().carriedIcon, 0u);
}

// A display that is not activated and has no screen: stepping the mode needs a joystick and the
// sound system alone.
class HudButtonTest : public engine::test::SoundTest {
protected:
    Maze maze;
    CellGrid grid;
    Hud hud { maze, grid };
    ScriptedButtons buttons;
};

TEST_F(HudButtonTest, ButtonStepsThroughFiveModesWithAClick)
{
    WriteWav("click2.wav", Pattern(200));
    Register(Hud::kClickSound, "click2.wav", 0x01);
    hud.Update();
    EXPECT_EQ(hud.displayMode, Hud::kNothing) << "no joystick yet";
    hud.SetJoystick(&buttons);
    hud.Update();
    EXPECT_EQ(hud.displayMode, Hud::kNothing) << "button not pressed";
    buttons.pressed = { Hud::kHudButton };
    // The display starts at 2, so the steps wrap from 4 to 0 and the sixth goes past the start
    // again.
    const std::uint32_t expected[] = { 3, 4, 0, 1, 2, 3 };
    for (const std::uint32_t mode : expected) {
        // Counted afresh before each step because the earlier clicks are still in the list.
        const std::size_t playing = engine::SoundManager().PlayingList.Count();
        hud.Update();
        EXPECT_EQ(hud.displayMode, mode);
        EXPECT_EQ(engine::SoundManager().PlayingList.Count(), playing + 1) << "a click for every step";
    }
}

} // namespace
} // namespace game::test
