/*
 * Checks the colour boxes of the character choice, and the rules for the hero's turning and for
 * the screen's exits. The colour tests share one CharacterColours object, select or disable
 * colours in it, and compare its boxes with its own colour, the preferences and the session's
 * slot. The turning and exit rules are static functions, so they are called with plain numbers and
 * no screen.
 */
#include "frontend/menus/CharacterColours.h"

#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/ChooseCharacterMenu.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/modes/ScreenNames.h"

#include <memory>

namespace frontend::test {
namespace {

// The colour boxes alone, as the lobby drives them while the character choice is not shown.
class CharacterColoursTest : public SinglePlayerTest {
protected:
    // The group returned by Group() is owned here and deleted with the fixture. Since group is
    // declared after colours, it is destroyed first, while colours still exists.
    CharacterColoursTest() { group.reset(colours.Group()); }
    CharacterColours colours;
    std::unique_ptr<engine::RadioBox> group;
};

TEST_F(CharacterColoursTest, SelectingAColourStoresItForTheLocalPlayer)
{
    game::NetworkGame = false;
    // A slot other than 0 shows that the colour goes to the local player's slot and not to a fixed
    // one.
    game::GameSession().players.localSlot = 2;
    colours.SelectColour(5, false);
    EXPECT_TRUE(colours.Box(5)->IsChecked());
    EXPECT_EQ(colours.colour, 5u);
    EXPECT_EQ(game::PlayerPreferences().colour, 5);
    EXPECT_EQ(game::GameSession().players.slots[2].colour, 5);
}

TEST_F(CharacterColoursTest, InANetworkGameThePreferencesKeepTheirColour)
{
    game::NetworkGame = true;
    // The preference starts at 1 and the choice is 6, so a write to the preferences would be
    // noticed.
    game::PlayerPreferences().colour = 1;
    colours.SelectColour(6, false);
    EXPECT_EQ(game::PlayerPreferences().colour, 1);
    EXPECT_EQ(colours.colour, 6u);
    // The flag is global and would carry over into later tests, so it is put back.
    game::NetworkGame = false;
}

TEST_F(CharacterColoursTest, ADisabledColourCannotBeSelected)
{
    // Colour 2 is chosen first so that the refusal can be seen: after the attempt on 3 the colour
    // must still be 2.
    colours.SelectColour(2, false);
    colours.DisableColour(3);
    colours.SelectColour(3, false);
    EXPECT_FALSE(colours.Box(3)->IsChecked());
    EXPECT_EQ(colours.colour, 2u);
    colours.EnableColour(3);
    colours.SelectColour(3, false);
    EXPECT_TRUE(colours.Box(3)->IsChecked());
}

TEST_F(CharacterColoursTest, TheFirstFreeColourSkipsTakenAndCheckedOnes)
{
    EXPECT_EQ(colours.FirstFreeColour(), 0);
    colours.SelectColour(0, false);
    colours.DisableColour(1);
    // Box 0 is checked and box 1 disabled, so the search passes both and stops at 2.
    EXPECT_EQ(colours.FirstFreeColour(), 2);
    for (std::uint32_t i = 2; i < CharacterColours::kColours; ++i)
        colours.DisableColour(i);
    // Box 0 is still enabled here, but it is checked and so does not count as free; the other
    // boxes are all disabled.
    EXPECT_EQ(colours.FirstFreeColour(), CharacterColours::kNoFreeColour);
    colours.ResetColours();
    EXPECT_EQ(colours.FirstFreeColour(), 0);
    for (std::size_t i = 0; i < CharacterColours::kColours; ++i) {
        EXPECT_TRUE(colours.Box(i)->IsEnabled()) << i;
        EXPECT_FALSE(colours.Box(i)->IsChecked()) << i;
    }
}

TEST_F(CharacterColoursTest, TheHeroesCommentOnThreeColoursEach)
{
    // Both lists are indexed by colour. Kluft has lines for 1, 4 and 5, Zorby for 3, 4 and 5, and
    // where both comment the files differ.
    const std::array<const char*, 8> kluft = { "", "Kgui035.wav", "", "", "Kgui036.wav", "Kgui034.wav", "", "" };
    const std::array<const char*, 8> zorby = { "", "", "", "Zgui010.wav", "Zgui008.wav", "Zgui006.wav", "", "" };
    for (std::uint32_t i = 0; i < CharacterColours::kColours; ++i) {
        EXPECT_EQ(CharacterColours::CommentFor(true, i), kluft[i]) << i;
        EXPECT_EQ(CharacterColours::CommentFor(false, i), zorby[i]) << i;
    }
}

TEST(ChooseCharacterMenu, TheHeroTurnsOnceEvery4096Milliseconds)
{
    // The heading rises by one every 16 milliseconds and wraps at 256: 15 / 16 gives 0, 2048 / 16
    // gives 128, 4096 / 16 gives 256 and wraps to 0, and 4256 / 16 gives 266, which wraps to 10.
    EXPECT_EQ(ChooseCharacterMenu::HeadingAt(0), 0);
    EXPECT_EQ(ChooseCharacterMenu::HeadingAt(15), 0);
    EXPECT_EQ(ChooseCharacterMenu::HeadingAt(16), 1);
    EXPECT_EQ(ChooseCharacterMenu::HeadingAt(2048), 128);
    EXPECT_EQ(ChooseCharacterMenu::HeadingAt(4096), 0);
    EXPECT_EQ(ChooseCharacterMenu::HeadingAt(4096 + 160), 10);
}

// Go and Back by game kind; none keeps the screen.
struct CharacterRouteCase {
    std::uint32_t gameKind;
    const char* go;
    const char* back;
};

class ChooseCharacterRouteTest : public testing::TestWithParam<CharacterRouteCase> { };

TEST_P(ChooseCharacterRouteTest, LeadsWhereTheGameKindGoes)
{
    const CharacterRouteCase& c = GetParam();
    const char* go = ChooseCharacterMenu::GoTarget(c.gameKind);
    const char* back = ChooseCharacterMenu::BackTarget(c.gameKind);
    // EXPECT_STREQ tells null from an empty string, so a null target is turned into the empty text
    // that the table uses for it.
    EXPECT_STREQ(go ? go : "", c.go);
    EXPECT_STREQ(back ? back : "", c.back);
}

// Kind 0x001 goes straight to the run, while the other non-zero kinds pass through the maze
// options. Back tells 0x002 from the rest, which share the multiplayer list.
INSTANTIATE_TEST_SUITE_P(Kinds, ChooseCharacterRouteTest,
    testing::Values(CharacterRouteCase { 0x001, game::screen::kRun, game::screen::kLevelList },
        CharacterRouteCase { 0x002, game::screen::kMazeOptions, game::screen::kComputerPlayers },
        CharacterRouteCase { 0x010, game::screen::kMazeOptions, game::screen::kMultiGames },
        CharacterRouteCase { 0x020, game::screen::kMazeOptions, game::screen::kMultiGames },
        CharacterRouteCase { 0x040, game::screen::kMazeOptions, game::screen::kMultiGames },
        CharacterRouteCase { 0x080, game::screen::kMazeOptions, game::screen::kMultiGames },
        CharacterRouteCase { 0x100, game::screen::kMazeOptions, game::screen::kMultiGames },
        CharacterRouteCase { 0x000, "", "" }));

} // namespace
} // namespace frontend::test
