/*
 * Checks the character screen by entering it, clicking its gadgets and looking at the boxes, the
 * preferences and the screen that follows. The fixture supplies plain pictures but no models, so
 * the hero on show does not become idle. The last two tests bring in a NetProcess, whose colour
 * choice must work on this screen's boxes while the screen is in the screen list, and on boxes of
 * its own otherwise.
 */
#include "frontend/menus/ChooseCharacterMenu.h"

#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/menus/ColourChoice.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/modes/ScreenNames.h"
#include "game/object3d/GameObject3D.h"

namespace frontend::test {
namespace {

class ChooseCharacterMenuTest : public SinglePlayerTest {
protected:
    ChooseCharacterMenuTest()
    {
        // The initializer of menu runs before this body, so the pictures are there when the screen
        // is entered but not yet when it is constructed.
        for (const char* name : { "PS73B000.BMP", "PS73B001.BMP", "PS74B010.bmp", "PS74B021.bmp", "PS74B022.bmp",
                 "PS74B023.bmp", "PS75B010.bmp", "PS75B020.bmp", "PS75B021.bmp", "PS75B022.bmp", "PS75B023.bmp" })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(40, 20, [](int, int) { return 0x405080u; }));
        // Each number gives four files: the suffixes B010 to B040 are appended to "PS" and the
        // number.
        for (int number : CharacterColours::kPictureNumbers) {
            for (const char* suffix : { "B010", "B020", "B030", "B040" }) {
                gadgets.rig.test.folder.Write("PS" + std::to_string(number) + suffix + ".BMP",
                    testsupport::Bmp24(26, 24, [](int, int) { return 0x405080u; }));
            }
        }
    }
    ChooseCharacterMenu* menu = new ChooseCharacterMenu();
};

TEST_F(ChooseCharacterMenuTest, AHeroThatIsNotIdleRefusesTheSwitch)
{
    game::GameSession().rules.goalFlags = game::Maze::kSeries;
    Enter(menu);
    // The models are missing here: the hero shown plays no snippet, so it never stands idle.
    ASSERT_NE(menu->CurrentModel(), nullptr);
    EXPECT_FALSE(menu->IsHeroIdle());
    Click(*menu->ZorbyBox());
    // The refused click must be used up and not left waiting, or the switch could still happen
    // later.
    EXPECT_FALSE(menu->ZorbyBox()->IsClicked());
    EXPECT_TRUE(menu->KluftBox()->IsChecked());
    EXPECT_EQ(game::PlayerPreferences().character, game::PlayerPrefs::kKluft);
}

TEST_F(ChooseCharacterMenuTest, GoWithoutTheRunKeepsTheScreenAndSavesThePreferences)
{
    game::GameSession().rules.goalFlags = game::Maze::kSeries;
    Enter(menu);
    Click(*menu->Colours().Box(4));
    EXPECT_TRUE(menu->Colours().Box(4)->IsChecked());
    Click(*menu->GoButton());
    EXPECT_EQ(engine::PendingScreen, nullptr);
    EXPECT_NE(menu->CurrentModel(), nullptr);
    // A separate object is loaded from the file, so the 4 found in it must have been saved by Go.
    game::PlayerPrefs stored;
    stored.LoadFile();
    EXPECT_EQ(stored.colour, 4);
}

TEST_F(ChooseCharacterMenuTest, BackInTheSeriesReturnsToTheLevelList)
{
    StandInScreen* list = StandIn(game::screen::kLevelList);
    game::GameSession().rules.goalFlags = game::Maze::kSeries;
    Enter(menu);
    Click(*menu->BackButton());
    EXPECT_EQ(list->activations, 1);
    // Leaving must release what the entry created, so both the model and the tile read as null
    // afterwards.
    EXPECT_EQ(menu->CurrentModel(), nullptr);
    EXPECT_EQ(menu->MenuTile(), nullptr);
    // With no hero shown the hero boxes take clicks again.
    EXPECT_TRUE(menu->IsHeroIdle());
}

TEST_F(ChooseCharacterMenuTest, TheTournamentProcessDrivesTheScreensOwnColourBoxes)
{
    // Being in the screen list is what lets the process find this menu. The next test leaves this
    // step out and gets separate boxes.
    engine::ScreenList().Append(menu);
    NetProcess process;
    ColourChoice& colours = process.Colours();
    // A joiner holds colour 0, this machine picks colour 2: the boxes show both, and the free
    // colour the process hands out next comes from the same boxes.
    colours.ResetColours();
    colours.DisableColour(0);
    colours.SelectColour(2, false);
    EXPECT_FALSE(menu->Colours().Box(0)->IsEnabled());
    EXPECT_TRUE(menu->Colours().Box(2)->IsChecked());
    EXPECT_EQ(menu->Colours().colour, 2u);
    EXPECT_EQ(game::GameSession().players.slots[game::GameSession().players.localSlot].colour, 2);
    // Box 0 is disabled and box 2 checked, which leaves 1 as the first free colour. Once the
    // screen disables 1 as well, the answer moves to 3.
    EXPECT_EQ(colours.FirstFreeColour(), 1);
    menu->Colours().DisableColour(1);
    EXPECT_EQ(colours.FirstFreeColour(), 3) << "a box disabled on the screen is not free for the process";
    colours.ResetColours();
    EXPECT_TRUE(menu->Colours().Box(0)->IsEnabled());
    EXPECT_FALSE(menu->Colours().Box(2)->IsChecked());
}

TEST_F(ChooseCharacterMenuTest, WithoutTheScreenTheProcessKeepsBoxesOfItsOwn)
{
    NetProcess process;
    ColourChoice& colours = process.Colours();
    colours.DisableColour(0);
    colours.SelectColour(1, false);
    // In the process's own boxes 0 is disabled and 1 checked, so 2 is the first one free.
    EXPECT_EQ(colours.FirstFreeColour(), 2);
    EXPECT_TRUE(menu->Colours().Box(0)->IsEnabled()) << "the screen's boxes, not in the screen list, are untouched";
    // The menu was neither entered nor put in the screen list in this test, so it is deleted here
    // by hand.
    delete menu;
}

} // namespace
} // namespace frontend::test
