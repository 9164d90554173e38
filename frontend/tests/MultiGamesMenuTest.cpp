/*
 * Drives the session list screen through its own gadgets and checks hosting, joining, refreshing
 * the list, a refused join, leaving by Back and the door picture. Some tests use the real
 * transport on loopback with peers as the other machines, while others put in a fake service that
 * holds prepared sessions and records what was opened. The fixture sets up pictures, services and
 * target screens first; a test then chooses its transport, activates the menu and moves everything
 * on by frames. Results are read from engine globals, chiefly PendingScreen, so the fixture also
 * has to put those back.
 */
#include "frontend/lobby/MultiGamesMenu.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "engine/testing/FakeNetService.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/EditField.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/lobby/GameNameDialog.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/tests/LoopbackPeer.h"
#include "frontend/tests/MenuDoorCheck.h"
#include "frontend/tests/StandInScreen.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"
#include "platform/clock/Clock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <tuple>

namespace frontend::test {
namespace {

// Bound for the loops that wait on the network. With 2 ms of sleep a turn, a condition that never
// holds gives up after at least 6 seconds.
constexpr int kMaxFrames = 3000;

// The session screen over plain pictures and the real transport on loopback, with peers that
// host, and stand-ins for the screens it leads to.
class MultiGamesMenuTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so the menu object already exists here; its
    // pictures only have to be in the folder by the time a test activates it.
    MultiGamesMenuTest()
    {
        for (const char* name : { "PS54b000.bmp", "PS58B001.bmp", "PS58B002.bmp", "PS58B003.bmp", "PS58B004.bmp",
                 "PS58B005.bmp", "PS55B010.bmp", "PS55B020.bmp", "PS57B010.bmp", "PS57B020.bmp", "PS53B010.bmp",
                 "PS53B030.bmp", "PS11B010.bmp", "PS11B020.bmp", "Error.bmp", "gobutn0.bmp", "gobutn1.bmp",
                 "gobutn2.bmp", "textbox1.bmp", "textbox2.bmp", "pick.bmp" })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(90, 30, [](int, int) { return 0x405080u; }));
        // The game-name dialog's pictures at their sizes, so that its gadgets lie apart as in the game.
        for (const auto& [name, width, height] : { std::tuple { "gamename.BMP", 320, 140 }, { "goroll.bmp", 60, 30 },
                 { "godown.bmp", 60, 30 }, { "ritearow.bmp", 20, 20 }, { "leftarow.bmp", 20, 20 } })
            gadgets.rig.test.folder.Write(name, testsupport::Bmp24(width, height, [](int, int) { return 0x405080u; }));
        // The clock passed in is ignored: the service gets the fixture's clock, the same one the
        // peers are built with, so both ends run on one source of time.
        gadgets.rig.test.platform.createNetService = [this](const platform::Environment&, platform::Clock&) {
            return std::make_unique<net::EnetNetService>(clock, 0);
        };
        // An error is answered at once instead of waiting for a player, and its text is kept so
        // that a test can assert that none was raised.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        for (const char* name :
            { game::screen::kChooseCharacter, game::screen::kNetConnection, game::screen::kEnterName }) {
            // The global list and targets hold the same pointer. The fixture never deletes these
            // screens and uses its copy only to compare with PendingScreen.
            auto* screen = new StandInScreen(name);
            engine::ScreenList().Append(screen);
            targets.push_back(screen);
        }
        engine::ScreenList().Append(menu);
        // The global points at the fixture's member. Peers are given the same id, as a session is
        // found only by programs that search for its application.
        engine::ApplicationGuid = &application;
        game::GamePreferences().SetPlayerName("ME");
        // The same flag that the connection screen is expected to set for a network game, since
        // these tests start without passing through that screen.
        game::GameSession().rules.goalFlags = 0x20;
        engine::PendingScreen = nullptr;
    }
    // The connection is shut down before the network globals under it are reset. TheNetProcess may
    // be null here, as tests that neither host nor join need not have created one.
    ~MultiGamesMenuTest() override
    {
        engine::TheConnection.Deactivate();
        engine::ResetNetworkGlobals();
        if (TheNetProcess)
            TheNetProcess->Deactivate();
        engine::PendingScreen = nullptr;
        game::NetworkGame = false;
        // The handler captures this fixture, so it must go before the errors vector does.
        engine::ErrorBox::SetHandler(nullptr);
    }

    // The transport as the connection screen leaves it, searching at that port of loopback.
    void Connect(std::uint16_t searchPort)
    {
        // An ASSERT in a helper returns from the helper alone: after a failure here the calling
        // test still runs on, already marked as failed.
        net::ConnectionAddress address { net::ServiceProvider::TcpIp, "127.0.0.1", searchPort };
        ASSERT_EQ(engine::CreateDirectPlay(&address), net::kOk);
    }
    void Frame(bool button = false)
    {
        // The rig takes in the input before the menu reads it. FrameTime is set between the two,
        // so each update sees a step of 100 however long the loop really took.
        gadgets.Frame({}, button);
        engine::FrameTime = 100;
        menu->Update();
        // Called for its side effect: asking a service for its players lets it handle waiting
        // traffic, so hosts answer searches once a frame.
        for (Peer* peer : hosts)
            peer->service.Players();
    }
    // Frames until the condition holds; false after many.
    bool FramesUntil(const std::function<bool()>& condition)
    {
        // The condition is tested after a frame, so at least one frame runs even when it already
        // holds. The sleep gives loopback traffic real time to arrive.
        for (int i = 0; i < kMaxFrames; ++i) {
            Frame();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Points at the gadget and clicks it as a player does; peers keep answering from a thread of
    // their own meanwhile, as a join waits for them.
    void Click(engine::Gadget2D& gadget)
    {
        std::atomic<bool> done = false;
        std::vector<Peer*> answering = hosts;
        // Emptying hosts keeps Frame from polling the peers on this thread while the answering
        // thread does; a peer is thus used by one thread at a time.
        hosts.clear();
        std::thread answer([&] {
            while (!done) {
                for (Peer* peer : answering)
                    peer->service.Players();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // The pointer rests on the gadget for three frames, so that the press meets a gadget
        // already rolled on. The two frames after it have the button up, which completes the click
        // and lets the menu act on it.
        engine::test::PointAt(gadget);
        for (int i = 0; i < 3; ++i)
            Frame();
        Frame(true);
        Frame();
        Frame();
        // The thread refers to locals of this function, so it has to be joined before they go.
        // Only then are the hosts handed back to Frame.
        done = true;
        answer.join();
        hosts = answering;
    }
    engine::Button* Find(const char* name) const { return engine::FindGadget<engine::Button>(*menu, name); }
    // The name must be one of the three the constructor registers. Any other gives null, which
    // would compare equal to a PendingScreen that was never set.
    StandInScreen* Target(const char* name) const
    {
        for (StandInScreen* screen : targets)
            if (screen->GetName() == name)
                return screen;
        return nullptr;
    }
    std::uint32_t Listed() const { return menu->GameList()->Count(); }

    // Members are built in this order, so the rig stands before the menu is constructed. The test
    // framework makes a new fixture for each test, which gives each its own id and port request.
    engine::test::GadgetRig gadgets;
    platform::SystemClock clock;
    net::Guid application = RandomGuid();
    std::uint16_t port = TestPort();
    MultiGamesMenu* menu = new MultiGamesMenu();
    std::vector<StandInScreen*> targets;
    // Borrowed pointers to peers that are locals of a test body. Those are gone when the
    // destructor runs, so it must not call Frame.
    std::vector<Peer*> hosts;
    std::vector<std::string> errors;
};

TEST_F(MultiGamesMenuTest, StartHostsANamedGameForUpToFour)
{
    Connect(port);
    menu->Activate();
    Frame();
    Click(*Find("StartButton"));
    GameNameDialog& dialog = menu->NameDialog();
    ASSERT_FALSE(dialog.IsClosed());
    // Two clicks have to bring the player count to 4, the limit checked below both on this
    // machine's session and on what a peer sees.
    Click(*dialog.IncreaseButton());
    Click(*dialog.IncreaseButton());
    // The trailing underscore must not reach the session: "Cup_" in the field is expected to be
    // announced as "Cup".
    dialog.NameField()->SetText("Cup_");
    Click(*dialog.CloseButton());
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kChooseCharacter));
    EXPECT_EQ(engine::HostingFlag, 1u);
    EXPECT_EQ(engine::TheSession.GetName(), "Cup");
    EXPECT_EQ(engine::TheSession.GetMaxPlayers(), 4u);
    EXPECT_NE(TheNetProcess, nullptr);
    EXPECT_TRUE(game::NetworkGame);
    // The host is its own first player: slot 0 carries the preferred name and the id the
    // connection gave it.
    EXPECT_EQ(game::GameSession().players.playerCount, 1u);
    EXPECT_EQ(game::GameSession().players.slots[0].GetName(), "ME");
    EXPECT_EQ(game::GameSession().players.slots[0].networkId, engine::TheConnection.GetPlayerId());

    // A peer finds it as a session for four.
    Peer kim(clock, application, port, "KIM");
    net::SessionDesc found;
    bool seen = false;
    // No frames run here, so each turn serves this machine's side by hand before the peer looks
    // again. The first find ends the loop.
    for (int i = 0; i < kMaxFrames && !seen; ++i) {
        engine::DirectPlayInterface->Players(); // this machine answers the query
        seen = kim.Find(found);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(found.name, "Cup");
    EXPECT_EQ(found.maxPlayers, 4u);
}

TEST_F(MultiGamesMenuTest, JoinTakesTheSelectedRowOfASessionFoundAtTheTypedAddress)
{
    Peer host(clock, application, port, "HOST");
    host.Host(true, "Game");
    // From here on each frame polls the host; without that it would not answer the search.
    hosts = { &host };
    // The connection looks elsewhere; the typed address finds the session.
    Connect(static_cast<std::uint16_t>(port + 1));
    menu->Activate();
    menu->AddressField()->SetText("127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 1; }));
    menu->GameList()->SelectIndex(0, true);
    Click(*Find("JoinButton"));
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kChooseCharacter));
    EXPECT_EQ(engine::HostingFlag, 0u);
    EXPECT_NE(TheNetProcess, nullptr);
    // This machine's player reaches the host.
    bool created = false;
    // The new player's message may take several turns to cross, so both ends are served until the
    // host has it or the turns run out.
    for (int i = 0; i < kMaxFrames && !created; ++i) {
        engine::DirectPlayInterface->Players();
        host.Drain();
        created = host.Take(net::kSysCreatePlayer, true).has_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(created);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MultiGamesMenuTest, JoinTakesTheSelectedRowNotASessionWhoseNameHoldsItsText)
{
    engine::test::FakeNetService* fake = nullptr;
    engine::test::UseFakeNetService(gadgets.rig.test, fake);
    // "Zed Game" comes first and contains "Game". A lookup by contained text would stop at tag 1,
    // while the selected row 1 must open tag 2.
    for (const auto& [name, tag] : { std::pair { "Zed Game", 1 }, { "Game", 2 } }) {
        net::SessionDesc session;
        session.name = name;
        session.instance[0] = static_cast<std::uint8_t>(tag);
        fake->sessions.push_back(session);
    }
    menu->Activate();
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 2; }));
    menu->GameList()->SelectIndex(1, true);
    Click(*Find("JoinButton"));
    // Guards the back() calls below, which are undefined on an empty vector.
    ASSERT_FALSE(fake->opened.empty());
    EXPECT_EQ(fake->opened.back().mode, net::kOpenJoin);
    EXPECT_EQ(fake->opened.back().desc.instance[0], 2);
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kChooseCharacter));
}

TEST_F(MultiGamesMenuTest, GoIsOfferedOncePickedAndJoinsThePickedSession)
{
    engine::test::FakeNetService* fake = nullptr;
    engine::test::UseFakeNetService(gadgets.rig.test, fake);
    for (const std::uint8_t tag : { 1, 2 }) {
        net::SessionDesc session;
        session.name = "Game " + std::to_string(tag);
        session.instance[0] = tag;
        fake->sessions.push_back(session);
    }
    menu->Activate();
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 2; }));
    // With the rows gone nothing can be picked, and the next frame has to turn Go off. The fake
    // still holds both sessions, so a later search must fill the list again although its findings
    // are unchanged.
    menu->GameList()->DeleteGadgets();
    Frame();
    EXPECT_FALSE(Find("GoButton")->IsEnabled());
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 2; }));
    menu->GameList()->SelectIndex(1, true);
    Frame();
    EXPECT_TRUE(Find("GoButton")->IsEnabled());
    Click(*Find("GoButton"));
    ASSERT_FALSE(fake->opened.empty());
    EXPECT_EQ(fake->opened.back().mode, net::kOpenJoin);
    EXPECT_EQ(fake->opened.back().desc.instance[0], 2);
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kChooseCharacter));
}

// The list is searched again every two seconds: the same sessions keep their rows, so that the row
// under the pointer stays rolled on and picked, and a click made meanwhile is not lost.
TEST_F(MultiGamesMenuTest, ARefreshThatFindsTheSameSessionsKeepsTheRows)
{
    engine::test::FakeNetService* fake = nullptr;
    engine::test::UseFakeNetService(gadgets.rig.test, fake);
    net::SessionDesc session;
    session.name = "Game";
    fake->sessions.push_back(session);
    menu->Activate();
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 1; }));
    engine::test::PointAt(*static_cast<engine::Gadget2D*>(menu->GameList()->At(0)));
    ASSERT_TRUE(FramesUntil([&] { return menu->GameList()->At(0)->IsHovered(); }));
    // Waiting for the counter to pass this value proves that a new search ran. The wait ends on
    // the first frame that shows it, leaving no further frames in which a replaced row could be
    // rolled on again.
    const std::size_t searches = fake->enumerations;
    ASSERT_TRUE(FramesUntil([&] { return fake->enumerations > searches; }));
    EXPECT_TRUE(menu->GameList()->At(0)->IsHovered());

    // The fake holds its own copy of the first session, so renaming this local adds a second one,
    // "Other", beside "Game". The instance is equal in both; the name alone tells them apart.
    session.name = "Other";
    fake->sessions.push_back(session);
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 2; }));
}

TEST_F(MultiGamesMenuTest, AFailedJoinIsShownAndItsOkLeadsToTheConnectionScreen)
{
    Peer host(clock, application, port, "HOST");
    host.Host(true, "Closed");
    hosts = { &host };
    Connect(port);
    menu->Activate();
    ASSERT_TRUE(FramesUntil([&] { return Listed() == 1; }));
    menu->GameList()->SelectIndex(0, true);
    net::SessionDesc desc;
    // The host closes the session only after its row is listed and selected, so Join is clicked on
    // an offer that no longer stands. Reading the description first keeps its other fields as they
    // were.
    ASSERT_EQ(host.service.GetSessionDesc(desc), net::kOk);
    desc.flags |= net::kSessionJoinDisabled;
    ASSERT_EQ(host.service.SetSessionDesc(desc), net::kOk);
    Click(*Find("JoinButton"));
    ASSERT_NE(menu->MessageBox(), nullptr);
    EXPECT_EQ(menu->MessageBox()->Message(), MultiGamesMenu::kUnsuccessful);
    // The failure alone leads nowhere; the change of screen waits for the OK click.
    EXPECT_EQ(engine::PendingScreen, nullptr);
    Click(*menu->MessageBox()->OkButton());
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kNetConnection));
}

TEST_F(MultiGamesMenuTest, BackLeadsToNameEntry)
{
    Connect(port);
    menu->Activate();
    Frame();
    Click(*Find("BackButton"));
    EXPECT_EQ(engine::PendingScreen, Target(game::screen::kEnterName));
}

TEST_F(MultiGamesMenuTest, TheDoorOpensOverTheListOnEveryEntry)
{
    Connect(net::kDefaultPort);
    // The door covers x 222 to 417 and y 124 to 343. The check therefore samples (224, 341) inside
    // it and compares with (630, 470), well outside. Its pictures replace the small ones the
    // constructor wrote under the same names.
    const MenuDoorCheck door { "PS54b000.bmp",
        { "PS58B001.bmp", "PS58B002.bmp", "PS58B003.bmp", "PS58B004.bmp", "PS58B005.bmp" }, 222, 124, 196, 220 };
    door.Run(gadgets.rig.test.folder, *menu);
}

} // namespace
} // namespace frontend::test
