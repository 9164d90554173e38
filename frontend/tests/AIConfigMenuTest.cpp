/*
 * Checks the set-up screen of the computer players by clicking its boxes and comparing the stored
 * settings with what was chosen. A test enters the menu, sometimes after writing a file, clicks
 * through it, and looks at the boxes or at the file. The voice lines are checked apart from the
 * screen, by a table of cases passed straight to VoiceLineFor.
 */
#include "frontend/menus/AIConfigMenu.h"

#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/AIConfig.h"

namespace frontend::test {
namespace {

using Clicked = AIConfigMenu::Clicked;

class AIConfigMenuTest : public SinglePlayerTest {
protected:
    // Loads into a new object, so a match shows that the values reached the file and not just the
    // menu's memory.
    game::AIConfig Stored() const
    {
        game::AIConfig config;
        config.LoadFile();
        return config;
    }
    AIConfigMenu* menu = new AIConfigMenu();
};

TEST_F(AIConfigMenuTest, WithoutAFileGoStoresNoHeroesAndEasyAndKeepsTheOtherEntries)
{
    StandInScreen* next = StandIn(game::screen::kChooseCharacter);
    Enter(menu);
    for (std::size_t i = 0; i < AIConfigMenu::kPlayers; ++i) {
        EXPECT_FALSE(menu->KluftBox(i)->IsChecked());
        EXPECT_FALSE(menu->ZorbyBox(i)->IsChecked());
        EXPECT_TRUE(menu->SkillBox(i, 0)->IsChecked());
    }
    Click(*menu->GoButton());
    EXPECT_EQ(next->activations, 1);
    const game::AIConfig stored = Stored();
    // Hero 2 means that neither hero box is checked. A skill is stored one above its box index, so
    // easy, box 0, becomes 1.
    EXPECT_EQ(stored.hero, (std::array<std::uint8_t, 7> { 2, 2, 2, 2, 2, 2, 2 }));
    EXPECT_EQ(stored.skill, (std::array<std::uint8_t, 7> { 1, 1, 1, 1, 1, 1, 1 }));
}

TEST_F(AIConfigMenuTest, TheSettingsGoRoundTheBoxesAndTheFile)
{
    game::AIConfig config;
    // Hero 1 is Kluft, 0 is Zorby and 2 is nobody. Player 2's skill of 4 lies outside the range.
    config.hero = { 1, 0, 2, 0, 1, 0, 1 };
    config.skill = { 3, 2, 4, 3, 3, 2, 1 };
    config.SaveFile();
    StandIn(game::screen::kChooseCharacter);
    Enter(menu);
    EXPECT_TRUE(menu->KluftBox(0)->IsChecked());
    EXPECT_FALSE(menu->ZorbyBox(0)->IsChecked());
    EXPECT_TRUE(menu->ZorbyBox(1)->IsChecked());
    EXPECT_TRUE(menu->SkillBox(0, 2)->IsChecked());
    EXPECT_TRUE(menu->SkillBox(1, 1)->IsChecked());
    // A skill outside 1 to 3 leaves its group at easy.
    EXPECT_TRUE(menu->SkillBox(2, 0)->IsChecked());
    // Clicking the chosen hero leaves the player out; clicking Zorby moves player 1's choice.
    Click(*menu->KluftBox(0));
    // Player 1 came from the file with Zorby; choosing Kluft must uncheck Zorby, and its stored
    // hero goes from 0 to 1.
    Click(*menu->KluftBox(1));
    EXPECT_FALSE(menu->ZorbyBox(1)->IsChecked());
    Click(*menu->SkillBox(2, 1));
    Click(*menu->GoButton());
    const game::AIConfig stored = Stored();
    // Player 0 went from 1 to 2 by unchecking Kluft, and player 2's skill from 4 to 2 through box
    // 1. The entries from index 3 on come back as written.
    EXPECT_EQ(stored.hero, (std::array<std::uint8_t, 7> { 2, 1, 2, 0, 1, 0, 1 }));
    EXPECT_EQ(stored.skill, (std::array<std::uint8_t, 7> { 3, 2, 2, 3, 3, 2, 1 }));
}

TEST_F(AIConfigMenuTest, BackForgetsTheChangesAndTheNextEntryShowsTheFile)
{
    StandInScreen* back = StandIn(game::screen::kSingleGames);
    Enter(menu);
    Click(*menu->ZorbyBox(0));
    EXPECT_TRUE(menu->ZorbyBox(0)->IsChecked());
    Click(*menu->BackButton());
    EXPECT_EQ(back->activations, 1);
    // No file existed before, so finding one here would mean that Back had saved. The second entry
    // must then drop the unsaved choice.
    EXPECT_FALSE(Exists(SavesFile("AIPLAYER.DAT")));
    menu->Activate();
    EXPECT_FALSE(menu->ZorbyBox(0)->IsChecked());
}

// Which clicks bring a voice line, and which one.
struct VoiceCase {
    std::size_t player;
    Clicked clicked;
    bool kluft;
    bool zorby;
    bool hard;
    // Passed in instead of drawn inside, so a case has one answer: the same click by player 1
    // gives Zgui003.wav for 5 and Zgui002.wav for 4.
    int random;
    const char* line;
};

class AIConfigVoiceTest : public testing::TestWithParam<VoiceCase> { };

TEST_P(AIConfigVoiceTest, CommentsOnlyOnTheirCombinations)
{
    const VoiceCase& c = GetParam();
    EXPECT_EQ(AIConfigMenu::VoiceLineFor(c.player, c.clicked, c.kluft, c.zorby, c.hard, c.random), c.line);
}

// Neighbouring rows differ in few inputs, so a wrong condition shows up in a single row. The first
// three, for example, repeat one click and vary just kluft and hard.
INSTANTIATE_TEST_SUITE_P(Clicks, AIConfigVoiceTest,
    testing::Values(VoiceCase { 0, Clicked::kKluft, false, false, true, 6, "Kgui032.wav" },
        VoiceCase { 0, Clicked::kKluft, true, false, true, 6, "" },
        VoiceCase { 0, Clicked::kKluft, false, false, false, 6, "" },
        VoiceCase { 0, Clicked::kHard, true, false, false, 3, "Kgui033.wav" },
        VoiceCase { 0, Clicked::kHard, false, true, false, 3, "" },
        VoiceCase { 1, Clicked::kEasy, false, true, false, 5, "Zgui003.wav" },
        VoiceCase { 1, Clicked::kEasy, false, true, false, 4, "Zgui002.wav" },
        VoiceCase { 1, Clicked::kEasy, true, false, false, 4, "" },
        VoiceCase { 1, Clicked::kHard, true, false, false, 4, "" },
        VoiceCase { 2, Clicked::kKluft, false, false, true, 4, "" },
        VoiceCase { 0, Clicked::kEasy, false, true, false, 4, "" }));

} // namespace
} // namespace frontend::test
