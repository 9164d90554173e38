#include "frontend/menus/SingleGamesMenu.h"

#include "engine/ui/gadget/Button.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/modes/ScreenNames.h"

namespace frontend::test {
namespace {

class SingleGamesMenuTest : public SinglePlayerTest {
protected:
    // Built after the base fixture's constructor has run, so the pictures and folders are already
    // set up.
    SingleGamesMenu* menu = new SingleGamesMenu();
};

// Each button: the screen it leads to and the game kind it leaves.
struct ChoiceCase {
    const char* label;
    engine::Button* (SingleGamesMenu::*button)() const;
    const char* target;
    std::uint32_t gameKind;
};

class SingleGamesChoiceTest : public SingleGamesMenuTest, public testing::WithParamInterface<ChoiceCase> { };

TEST_P(SingleGamesChoiceTest, LeadsToItsScreen)
{
    const ChoiceCase& c = GetParam();
    StandInScreen* target = StandIn(c.target);
    // Series has to turn this 0x002 into 0x001, while Tournament and Back must end with the value
    // they began with.
    game::GameSession().rules.goalFlags = 0x002;
    Enter(menu);
    Click(*(menu->*c.button)());
    EXPECT_EQ(target->activations, 1);
    EXPECT_EQ(engine::PendingScreen, target);
    EXPECT_EQ(game::GameSession().rules.goalFlags, c.gameKind);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SingleGamesChoiceTest,
    testing::Values(ChoiceCase { "Series", &SingleGamesMenu::SeriesButton, game::screen::kLevelList, 0x001 },
        ChoiceCase { "Tournament", &SingleGamesMenu::TournamentButton, game::screen::kComputerPlayers, 0x002 },
        ChoiceCase { "Back", &SingleGamesMenu::BackButton, game::screen::kEnterName, 0x002 }),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.label; });

TEST_F(SingleGamesMenuTest, TabRunsSeriesTournamentBack)
{
    Enter(menu);
    std::vector<std::string> chain;
    for (engine::Gadget* g = menu->Gadgets(); g; g = g->Next())
        chain.emplace_back(g->GetName());
    EXPECT_EQ(chain, (std::vector<std::string> { "TOTWButton", "TournamentButton", "BackButton" }));
}

TEST_F(SingleGamesMenuTest, AButtonWhoseScreenIsMissingKeepsTheScreen)
{
    Enter(menu);
    Click(*menu->SeriesButton());
    EXPECT_EQ(engine::PendingScreen, nullptr);
    EXPECT_EQ(engine::CurrentScreen, menu);
    EXPECT_TRUE(menu->SeriesButton()->IsEnabled());
}

} // namespace
} // namespace frontend::test
