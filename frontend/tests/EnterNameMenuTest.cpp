#include "frontend/menus/EnterNameMenu.h"

#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/EditField.h"
#include "frontend/tests/SinglePlayerFixture.h"
#include "game/modes/ScreenNames.h"
#include "platform/input/ScanCode.h"

namespace frontend::test {
namespace {

// What Go stores for the field's text: only the field's own cursor goes.
struct NameCase {
    const char* text;
    // While the field is edited its text ends in the cursor, which shows as an underscore or a
    // blank; otherwise a trailing underscore belongs to the name.
    bool editing;
    const char* stored;
};

class NameFromFieldTest : public testing::TestWithParam<NameCase> { };

TEST_P(NameFromFieldTest, KeepsWhatThePlayerTyped)
{
    EXPECT_EQ(EnterNameMenu::NameFromField(GetParam().text, GetParam().editing), GetParam().stored);
}

// One cursor goes and no more, so ANNA with two underscores keeps one of them. Names are cut to
// eight characters: the ten of LONGERNAME become LONGERNA, while the eight of EIGHTCHR lose only
// the cursor behind them.
INSTANTIATE_TEST_SUITE_P(Texts, NameFromFieldTest,
    testing::Values(NameCase { "ANNA_", true, "ANNA" }, NameCase { "ANNA ", true, "ANNA" },
        NameCase { "ANNA__", true, "ANNA_" }, NameCase { "ANNA_", false, "ANNA_" },
        NameCase { "LONGERNAME", false, "LONGERNA" }, NameCase { "EIGHTCHR_", true, "EIGHTCHR" },
        NameCase { "_", true, "" }, NameCase { "", false, "" }, NameCase { "_", false, "_" }));

// Go and Back by game kind.
struct RouteCase {
    std::uint32_t gameKind;
    // An empty string stands for a null target, that is, for a kind with which Go leads nowhere.
    const char* go;
    const char* back;
};

class EnterNameRouteTest : public testing::TestWithParam<RouteCase> { };

TEST_P(EnterNameRouteTest, LeadsWhereTheGameKindGoes)
{
    const RouteCase& c = GetParam();
    const char* go = EnterNameMenu::GoTarget(c.gameKind);
    EXPECT_STREQ(go ? go : "", c.go);
    EXPECT_STREQ(EnterNameMenu::BackTarget(c.gameKind), c.back);
}

// The kinds are bits. All four multiplayer bits together, 0x0F0, take the same way as each alone,
// and with no bit set Go has no target while Back still leads to the main menu.
INSTANTIATE_TEST_SUITE_P(Kinds, EnterNameRouteTest,
    testing::Values(RouteCase { 0x001, game::screen::kSingleGames, game::screen::kMainMenu },
        RouteCase { 0x002, game::screen::kSingleGames, game::screen::kMainMenu },
        RouteCase { 0x010, game::screen::kMultiGames, game::screen::kNetConnection },
        RouteCase { 0x020, game::screen::kMultiGames, game::screen::kNetConnection },
        RouteCase { 0x040, game::screen::kMultiGames, game::screen::kNetConnection },
        RouteCase { 0x080, game::screen::kMultiGames, game::screen::kNetConnection },
        RouteCase { 0x0F0, game::screen::kMultiGames, game::screen::kNetConnection },
        RouteCase { 0x100, game::screen::kMazeOptions, game::screen::kNetConnection },
        RouteCase { 0x000, "", game::screen::kMainMenu }));

class EnterNameMenuTest : public SinglePlayerTest {
protected:
    // The name the field shows, without its cursor while it edits.
    std::string Shown() const
    {
        // The menu's own rule is used, so the answer does not depend on the cursor's blinking, but
        // a longer text in the field would also appear cut to eight characters here.
        return EnterNameMenu::NameFromField(menu->Field()->Text(), menu->Field()->IsEditing());
    }
    // A key pressed for a frame and let go for the next one.
    void Key(std::uint32_t key, bool shift = false)
    {
        std::vector<std::uint32_t> held { key };
        if (shift)
            held.push_back(platform::dik::kLShift);
        // The frame is put together by hand, devices first and then the screen, because it has to
        // carry the held keys.
        gadgets.Frame(held);
        engine::CurrentScreen->Update();
        // Without a frame in which the key is up, the same key pressed again would look like one
        // long press, and the six backspaces would not count as six.
        Frame();
    }

    EnterNameMenu* menu = new EnterNameMenu();
};

TEST_F(EnterNameMenuTest, AFirstStartShowsTheDefaultNameReadyToBeTyped)
{
    Enter(menu);
    EXPECT_TRUE(menu->Field()->IsEditing());
    EXPECT_EQ(Shown(), "PLAYER");
}

TEST_F(EnterNameMenuTest, TypingReachesTheFieldAtOnceAndOneClickOnGoGoesOn)
{
    StandInScreen* next = StandIn(game::screen::kSingleGames);
    game::GameSession().rules.goalFlags = 0x002;
    Enter(menu);
    // The pointer is put elsewhere and the field gets no click, so the keys reach it only because
    // activation started the editing.
    engine::MousePoint = { 600, 20 };
    // One backspace for each letter of the default name PLAYER.
    for (int i = 0; i < 6; ++i)
        Key(platform::dik::kBack);
    Key(platform::dik::kZ, true);
    Key(platform::dik::kE, true);
    Key(platform::dik::kD, true);
    EXPECT_EQ(Shown(), "ZED");
    // The field is still being edited at the click, so its cursor must not get into the stored
    // name.
    Click(*menu->GoButton());
    EXPECT_EQ(next->activations, 1);
    EXPECT_EQ(game::GamePreferences().GetPlayerName(), "ZED");
}

TEST_F(EnterNameMenuTest, GoStoresTheNameSavesItAndGoesOn)
{
    StandInScreen* next = StandIn(game::screen::kSingleGames);
    game::GameSession().rules.goalFlags = 0x002;
    // Eleven characters, cut to the first eight; the underscores inside the name stay.
    game::GamePreferences().SetPlayerName("A_LONG_NAME");
    Enter(menu);
    EXPECT_EQ(Shown(), "A_LONG_N");
    Click(*menu->GoButton());
    EXPECT_EQ(next->activations, 1);
    EXPECT_EQ(game::GamePreferences().GetPlayerName(), "A_LONG_N");
    // The defaults wipe the name in memory, so the one found after loading can come only from the
    // file.
    game::GamePreferences().SetDefaults();
    game::GamePreferences().LoadFile();
    EXPECT_EQ(game::GamePreferences().GetPlayerName(), "A_LONG_N");
}

TEST_F(EnterNameMenuTest, GoWithAnEmptyNameKeepsTheScreenAndTheFile)
{
    // The target and a valid game kind are both in place, which leaves the empty name as the only
    // reason to stay.
    StandInScreen* next = StandIn(game::screen::kSingleGames);
    game::GameSession().rules.goalFlags = 0x001;
    Enter(menu);
    menu->Field()->SetText("");
    Click(*menu->GoButton());
    EXPECT_EQ(next->activations, 0);
    EXPECT_EQ(engine::PendingScreen, nullptr);
    EXPECT_FALSE(Exists(SavesFile("zatk.dat")));
}

TEST_F(EnterNameMenuTest, BackLeavesTheStoredNameAsItWas)
{
    StandInScreen* main = StandIn(game::screen::kMainMenu);
    game::GameSession().rules.goalFlags = 0x002;
    Enter(menu);
    menu->Field()->SetText("OTHER");
    Click(*menu->BackButton());
    EXPECT_EQ(main->activations, 1);
    EXPECT_EQ(game::GamePreferences().GetPlayerName(), "PLAYER");
    EXPECT_FALSE(Exists(SavesFile("zatk.dat")));
    // Activation fills the field again from the preferences, over the text that was left in it.
    menu->Activate();
    EXPECT_EQ(Shown(), "PLAYER");
}

} // namespace
} // namespace frontend::test
