/*
 * Drives the screen that chooses a kind of connection and checks where each choice leads and what
 * it leaves in the game's globals. A test usually enters the screen, selects a row by its index
 * and clicks Go, then reads PendingScreen, the message box or the session rules. The real
 * transport decides which entries can be used. Rows are addressed by number, so the tests depend
 * on the order of the list.
 */
#include "frontend/lobby/NetConnectionMenu.h"

#include "engine/core/GlobalLists.h"
#include "engine/input/JoystickTable.h"
#include "engine/net/DirectPlay.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/tests/MenuDoorCheck.h"
#include "frontend/tests/StandInScreen.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "platform/net/EnetNetService.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace frontend::test {
namespace {

namespace net = platform::net;

// The connection screen over plain pictures, with the real transport (which binds nothing until a
// session is opened) and stand-ins for the screens it leads to.
class NetConnectionMenuTest : public testing::Test {
protected:
    // The joystick count starts at 0, which keeps the gamepads entry out of the list unless a test
    // raises it before activating the menu.
    NetConnectionMenuTest()
    {
        for (const char* name : { "PQ40B000.BMP", "PQ41B001.bmp", "PQ41B002.bmp", "PQ41B003.bmp", "PQ41B004.bmp",
                 "PQ41B005.bmp", "PS53B010.bmp", "PS53B020.bmp", "PS53B030.bmp", "PS11B010.bmp", "PS11B020.bmp",
                 "Error.bmp", "gobutn0.bmp", "gobutn1.bmp", "gobutn2.bmp", "pick.bmp" })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(90, 30, [](int, int) { return 0x405080u; }));
        gadgets.rig.test.platform.createNetService = [](const platform::Environment&, platform::Clock& clock) {
            return std::make_unique<net::EnetNetService>(clock, 0);
        };
        engine::ScreenList().Append(menu);
        for (const char* name : { game::screen::kMainMenu, game::screen::kEnterName, game::screen::kMazeOptions }) {
            auto* screen = new StandInScreen(name);
            engine::ScreenList().Append(screen);
            targets.push_back(screen);
        }
        engine::TheJoystickTable.count = 0;
        engine::PendingScreen = nullptr;
    }
    // Tests change the joystick count, the pending screen and the network flag, all of them
    // globals that would otherwise reach the next test.
    ~NetConnectionMenuTest() override
    {
        engine::ResetNetworkGlobals();
        engine::TheJoystickTable.count = 0;
        engine::PendingScreen = nullptr;
        game::NetworkGame = false;
    }

    // The rig's frame comes first so that the menu's update reads this frame's pointer and button.
    void Frame(bool button = false)
    {
        gadgets.Frame({}, button);
        menu->Update();
    }
    void Click(engine::Button& button)
    {
        // Three frames of rest put the pointer on the button before the press; the two frames
        // after it release the button and let the menu act.
        engine::test::PointAt(button);
        for (int i = 0; i < 3; ++i)
            Frame();
        Frame(true);
        Frame();
        Frame();
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < menu->ConnectionCount(); ++i)
            names.push_back(menu->ConnectionAt(i).name);
        return names;
    }
    // Enters the screen and chooses the entry with Go.
    void Choose(std::uint32_t index)
    {
        // The menu is entered anew on each call, so a test that chooses more than once has to
        // deactivate it in between.
        menu->Activate();
        Frame(); // the door's frame
        engine::FindGadget<engine::ListBox>(*menu, "NetListBox")->SelectIndex(index, true);
        // Go is disabled while nothing is selected, so the screen needs a frame to take in the
        // selection before the click.
        Frame();
        Click(*engine::FindGadget<engine::Button>(*menu, "GoButton"));
    }
    StandInScreen* Target(const char* name) const
    {
        for (StandInScreen* screen : targets)
            if (screen->GetName() == name)
                return screen;
        return nullptr;
    }

    engine::test::GadgetRig gadgets;
    NetConnectionMenu* menu = new NetConnectionMenu();
    std::vector<StandInScreen*> targets;
};

TEST_F(NetConnectionMenuTest, ListsTheConnectionsAndGamepadsOnlyForTwoOrMore)
{
    menu->Activate();
    // The order matters as well as the names, since the other tests choose by row: 0 and 1 for
    // TCP/IP and its simulator, 2 to 4 for the rest.
    EXPECT_EQ(Listed(), (std::vector<std::string> { "TCP/IP", "Simulator (TCP/IP)", "IPX (LAN)", "Serial", "Modem" }));
    EXPECT_FALSE(engine::FindGadget<engine::Button>(*menu, "GoButton")->IsEnabled());
    // The count is changed while the screen is closed, because the list is expected to pick it up
    // on the next entry.
    menu->Deactivate();
    engine::TheJoystickTable.count = 2;
    menu->Activate();
    EXPECT_EQ(Listed().back(), NetConnectionMenu::kGamepadsName);
}

TEST_F(NetConnectionMenuTest, TcpIpAndItsSimulatorLeadToNameEntryOnTheNetwork)
{
    for (const std::uint32_t row : { 0u, 1u }) {
        SCOPED_TRACE(row);
        // Both values are cleared for each row; otherwise the second pass could succeed on what
        // the first one left behind.
        engine::PendingScreen = nullptr;
        game::GameSession().rules.goalFlags = 0;
        Choose(row);
        EXPECT_EQ(engine::PendingScreen, Target(game::screen::kEnterName));
        EXPECT_TRUE(game::NetworkGame);
        EXPECT_EQ(game::GameSession().rules.goalFlags, 0x20u);
        EXPECT_NE(engine::DirectPlayInterface, nullptr);
        menu->Deactivate();
    }
}

TEST_F(NetConnectionMenuTest, AConnectionThatCannotBeUsedIsShownAndTheScreenStays)
{
    struct Case {
        std::uint32_t index;
        const char* text;
    };
    const Case cases[] = {
        { 2, "A local area network connection could not be established." },
        { 3, "A Serial connection could not be established." },
        { 4, "A Modem connection could not be established." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Choose(c.index);
        // Stops the test here when no box came up, as the lines below use the pointer.
        ASSERT_NE(menu->MessageBox(), nullptr);
        EXPECT_EQ(menu->MessageBox()->Message(), c.text);
        EXPECT_EQ(engine::PendingScreen, nullptr);
        // Its OK closes it; the screen and its list stay.
        Click(*static_cast<engine::Button*>(menu->MessageBox()->OkButton()));
        EXPECT_EQ(menu->MessageBox(), nullptr);
        EXPECT_EQ(engine::PendingScreen, nullptr);
        // The list still has its five network entries, so a refused connection is not taken out of
        // it.
        EXPECT_EQ(Listed().size(), 5u);
        menu->Deactivate();
    }
}

TEST_F(NetConnectionMenuTest, GamepadsStartALocalGameOfUpToEight)
{
    // Nine gamepads put the extra entry at row 5, behind the five network ones, and must give 8
    // players, not 9. The local game also gets its own goal flag, 0x100 instead of 0x20.
    engine::TheJoystickTable.count = 9;
    Choose(5);
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kMazeOptions));
    EXPECT_FALSE(game::NetworkGame);
    EXPECT_EQ(game::GameSession().rules.goalFlags, 0x100u);
    EXPECT_EQ(game::GameSession().players.playerCount, 8u);
}

TEST_F(NetConnectionMenuTest, BackReleasesTheNetworkAndReturnsToTheMainMenu)
{
    menu->Activate();
    Frame();
    Click(*engine::FindGadget<engine::Button>(*menu, "BackButton"));
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kMainMenu));
    // Leaving by Back must not keep a transport open behind the main menu.
    EXPECT_EQ(engine::DirectPlayInterface, nullptr);
}

TEST_F(NetConnectionMenuTest, TheDoorOpensOverTheListOnEveryEntry)
{
    // The door covers x 190 to 449 and y 127 to 346, so the sampled point is (192, 344). The run
    // enters the screen twice, which shows that the door closes again after it has opened.
    const MenuDoorCheck door { "PQ40B000.BMP",
        { "PQ41B001.bmp", "PQ41B002.bmp", "PQ41B003.bmp", "PQ41B004.bmp", "PQ41B005.bmp" }, 190, 127, 260, 220 };
    door.Run(gadgets.rig.test.folder, *menu);
}

} // namespace
} // namespace frontend::test
