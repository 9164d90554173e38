#include "frontend/menus/ChooseCharacterMenu.h"

#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/modes/ScreenNames.h"
#include "game/object3d/GameObject3D.h"

namespace frontend::test {
namespace {

class ChooseCharacterMenuTest : public SinglePlayerTest {
protected:
    ChooseCharacterMenuTest()
    {
        for (const char* name : { "PS73B000.BMP", "PS73B001.BMP", "PS74B010.bmp", "PS74B021.bmp", "PS74B022.bmp",
                 "PS74B023.bmp", "PS75B010.bmp", "PS75B020.bmp", "PS75B021.bmp", "PS75B022.bmp", "PS75B023.bmp" })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(40, 20, [](int, int) { return 0x405080u; }));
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
    game::GameSession().goalFlags = game::Maze::kSeries;
    Enter(menu);
    // The models are missing here: the hero shown plays no snippet, so it never stands idle.
    ASSERT_NE(menu->CurrentModel(), nullptr);
    EXPECT_FALSE(menu->IsHeroIdle());
    Click(*menu->ZorbyBox());
    EXPECT_FALSE(menu->ZorbyBox()->IsClicked());
    EXPECT_TRUE(menu->KluftBox()->IsChecked());
    EXPECT_EQ(game::PlayerPreferences().character, game::PlayerPrefs::kKluft);
}

TEST_F(ChooseCharacterMenuTest, GoWithoutTheRunKeepsTheScreenAndSavesThePreferences)
{
    game::GameSession().goalFlags = game::Maze::kSeries;
    Enter(menu);
    Click(*menu->Colours().Box(4));
    EXPECT_TRUE(menu->Colours().Box(4)->IsChecked());
    Click(*menu->GoButton());
    EXPECT_EQ(engine::PendingScreen, nullptr);
    EXPECT_NE(menu->CurrentModel(), nullptr);
    game::PlayerPrefs stored;
    stored.LoadFile();
    EXPECT_EQ(stored.colour, 4);
}

TEST_F(ChooseCharacterMenuTest, BackInTheSeriesReturnsToTheLevelList)
{
    StandInScreen* list = StandIn(game::screen::kLevelList);
    game::GameSession().goalFlags = game::Maze::kSeries;
    Enter(menu);
    Click(*menu->BackButton());
    EXPECT_EQ(list->activations, 1);
    EXPECT_EQ(menu->CurrentModel(), nullptr);
    EXPECT_EQ(menu->MenuTile(), nullptr);
    // With no hero shown the hero boxes take clicks again.
    EXPECT_TRUE(menu->IsHeroIdle());
}

} // namespace
} // namespace frontend::test
