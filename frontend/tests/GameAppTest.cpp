/*
 * Exercises the application object: the screens it builds, the one it starts on, the start from a
 * lobby program, and what losing and regaining the focus does to a running maze. The fixtures
 * share a test platform, an error handler that collects texts in place of boxes, and many program
 * globals, which the destructors put back. Code that waits in a loop of its own gets a clock that
 * advances when read, and the time it used is the measure of whether it waited. Lobby tests put a
 * fake network service under the application and launch through a file named by an environment
 * variable.
 */
#include "frontend/app/GameApp.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/testing/FakeNetService.h"
#include "engine/testing/ScreenFixture.h"
#include "frontend/app/RunModeFrontEnd.h"
#include "frontend/dialogs/ExitDialog.h"
#include "frontend/lobby/NetProcess.h"
#include "frontend/tests/StandInScreen.h"
#include "game/maze/GameSession.h"
#include "game/modes/RunMode.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/settings/GamePrefs.h"
#include "tests/support/BmpFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace frontend::test {
namespace {

// A clock that moves on at each reading, as the program's does while a loop of its own waits on it.
class SteppingClock final : public platform::Clock {
public:
    static constexpr std::uint32_t kStep = 25;
    // The step is added before the answer, so the first reading is 25 and four readings make 100.
    std::uint32_t Milliseconds() override { return now += kStep; }
    // Sleeping moves the time by the full span without holding up the test.
    void Sleep(std::uint32_t milliseconds) override { now += milliseconds; }
    std::uint32_t now = 0;
};

class GameAppTest : public testing::Test {
protected:
    GameAppTest()
    {
        // The handler captures the fixture, so the destructor has to take it out before the
        // fixture is gone.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGoOn;
        });
        engine::TheApplication = &app;
    }
    ~GameAppTest() override
    {
        // The globals point at the fixture's own application and at a screen of the test, neither
        // of which may be reached after it.
        engine::TheApplication = nullptr;
        engine::CurrentScreen = nullptr;
        engine::ErrorBox::SetHandler(nullptr);
    }
    // The screen is put in the global list as well as made current, as a built screen would be.
    StandInScreen* Current(const char* name)
    {
        auto* screen = new StandInScreen(name);
        engine::ScreenList().Append(screen);
        engine::CurrentScreen = screen;
        return screen;
    }
    // Runs `what` with the stepping clock in place of the test's manual one.
    template <typename What> std::uint32_t OnSteppingClock(What what)
    {
        // The plain pointer stays usable after the swaps: the second one brings the stepping clock
        // back into the local owner, which lives until the time has been read. As the clock starts
        // at 0, its last value is the time spent.
        auto* clock = new SteppingClock();
        std::unique_ptr<platform::Clock> stepping(clock);
        std::swap(env.platform.clock, stepping);
        what();
        std::swap(env.platform.clock, stepping);
        return clock->now;
    }

    // Declared before the application, so the platform is there when the application is built and
    // outlives it.
    engine::test::TestPlatform env;
    GameApp app;
    std::vector<std::string> errors;
};

TEST_F(GameAppTest, BuildsTheScreensItHasInTheListsOrder)
{
    EXPECT_EQ(game::screen::kBuildOrder.front(), std::string("MENU_MAIN"));
    EXPECT_EQ(game::screen::kBuildOrder[15], std::string("MODE_LOGOS"));
    EXPECT_EQ(game::screen::kBuildOrder.back(), std::string("ABOUT_CREDITS"));
    app.BuildScreens();
    std::vector<std::string> names;
    engine::ScreenList().ForEach(
        [&names](engine::Object* item) { names.emplace_back(static_cast<engine::Menu*>(item)->GetName()); });
    // The screens built, in the order of the build list.
    std::vector<std::string> inOrder;
    for (const char* name : game::screen::kBuildOrder) {
        if (std::find(names.begin(), names.end(), name) != names.end())
            inOrder.emplace_back(name);
    }
    EXPECT_EQ(names, inOrder);
    // The comparison above would also pass with screens left out, so the ones that have to exist
    // are named here.
    for (const char* name : { "MENU_MAIN", "MENU_CHOOSE_CHARACTER", "MENU_ENTERNAME", "MENU_SINGLEGAMES", "MENU_GDA",
             "MENU_AICONFIG", "MENU_NET_CONNECTION", "MENU_MULTIGAMES", "MODE_LOGOS", "GAME_OPTIONS", "GAMEPAD_CONFIG",
             "KEYBOARD_CONFIG", "CREDITS_MAIN", "ABOUT_CREDITS" })
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// The first screen by the game file's quick start and the screens that exist.
struct FirstScreenCase {
    const char* name;
    std::uint32_t flags;
    bool runExists;
    const char* expected;
};

class GameAppFirstScreenTest : public GameAppTest, public testing::WithParamInterface<FirstScreenCase> { };

TEST_P(GameAppFirstScreenTest, Chooses)
{
    const FirstScreenCase& c = GetParam();
    engine::ScreenList().Append(new StandInScreen(game::screen::kLogos));
    if (c.runExists)
        engine::ScreenList().Append(new StandInScreen(game::screen::kRun));
    // The flags and the list of screens are both read by the choice, so they are set before it.
    app.gameFileFlags = c.flags;
    app.ChooseFirstScreen();
    ASSERT_NE(engine::PendingScreen, nullptr);
    EXPECT_EQ(engine::PendingScreen->GetName(), c.expected);
}

// The quick start needs the run's screen; without it the choice falls back to the logos.
INSTANTIATE_TEST_SUITE_P(Table, GameAppFirstScreenTest,
    testing::Values(FirstScreenCase { "Logos", 0, true, "MODE_LOGOS" },
        FirstScreenCase { "QuickStart", GameApp::kQuickStart, true, "MODE_RUN" },
        FirstScreenCase { "QuickStartWithoutTheRun", GameApp::kQuickStart, false, "MODE_LOGOS" }),
    [](const testing::TestParamInfo<FirstScreenCase>& info) { return info.param.name; });

// A program started by a lobby program, over a fake transport, with the two screens it may start on.
class GameAppLobbyTest : public GameAppTest {
protected:
    GameAppLobbyTest()
    {
        // The screen that the tournament process's pictures need; its error box is the test's again.
        engine::test::OpenScreen640(env.folder);
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGoOn;
        });
        for (const char* picture : { "textbox1.bmp", "textbox2.bmp" })
            env.folder.Write(picture, testsupport::Bmp24(180, 16, [](int, int) { return 0x405080u; }));
        engine::test::UseFakeNetService(env, fake);
        // Both possible first screens exist, so the choice between them is the program's and not
        // forced by a missing one.
        for (const char* name : { game::screen::kLogos, game::screen::kChooseCharacter })
            engine::ScreenList().Append(new StandInScreen(name));
        // A known name beforehand shows that the launch replaces it.
        game::GamePreferences().SetPlayerName("PLAYER");
    }
    // The connection and the tournament process are globals that outlive the fixture, so both are
    // shut down before the network state is reset and the next test begins.
    ~GameAppLobbyTest() override
    {
        engine::TheConnection.Deactivate();
        if (TheNetProcess)
            TheNetProcess->Deactivate();
        engine::ResetNetworkGlobals();
        game::NetworkGame = false;
        engine::PendingScreen = nullptr;
    }
    // Starts the program as a lobby program does, with this launch.
    void Launch(const std::string& launch)
    {
        // The launch is a text of one key and value to a line; the variable carries the file's
        // path, not the text, and both must be in place before the first screen is chosen.
        env.folder.Write("launch.txt", launch);
        env.platform.env.Set(platform::net::kLobbyLaunchVariable, env.folder.File("launch.txt"));
        app.ChooseFirstScreen();
    }
    std::string Pending() const { return engine::PendingScreen ? std::string(engine::PendingScreen->GetName()) : ""; }

    // Not owned here, and null until the service has been created.
    engine::test::FakeNetService* fake = nullptr;
};

TEST_F(GameAppLobbyTest, TheHostStartsOnTheCharacterChoiceInTheFirstSlotOfItsSession)
{
    // The player's name has nine letters, one more than is kept, so the cut shows in the
    // preferences, the network player and the slot alike.
    Launch("session host\nname Cup\nplayer ALEXANDRA\nplayers 4\n");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Pending(), game::screen::kChooseCharacter);
    // The lobby's name cut to the eight characters a player's name has.
    EXPECT_EQ(game::GamePreferences().GetPlayerName(), "ALEXANDR");
    EXPECT_EQ(fake->createdName, "ALEXANDR");
    EXPECT_EQ(fake->createdFlags, platform::net::kPlayerServer);
    EXPECT_EQ(engine::HostingFlag, 1u);
    EXPECT_EQ(engine::HostPlayerId, platform::net::kServerPlayerId);
    // The id that the service gave to the new player must reach the packets as well as the first
    // slot, or the host would not be known as the same player in both.
    EXPECT_EQ(game::TheGamePacket.GetPlayerId(), fake->nextPlayerId);
    const game::Maze& maze = game::GameSession();
    EXPECT_EQ(maze.rules.goalFlags, 0x20u);
    EXPECT_EQ(maze.players.playerCount, 1u);
    EXPECT_EQ(maze.players.slots[0].GetName(), "ALEXANDR");
    EXPECT_EQ(maze.players.slots[0].networkId, fake->nextPlayerId);
    EXPECT_TRUE(game::NetworkGame);
    EXPECT_NE(TheNetProcess, nullptr);
}

TEST_F(GameAppLobbyTest, AJoinerStartsOnTheCharacterChoiceAndLeavesTheSlotsToTheHost)
{
    // The factory is replaced before the launch, because a joiner needs a session to find; the one
    // offered bears the name that the launch asks for.
    env.platform.createNetService = [this](const platform::Environment&, platform::Clock&) {
        auto service = std::make_unique<engine::test::FakeNetService>();
        platform::net::SessionDesc cup;
        // A number to recognise the session by when it is opened.
        cup.instance[0] = 7;
        cup.name = "Cup";
        service->sessions = { cup };
        // Taken before the service is handed over to its owner, so that the test can still look at
        // the calls it received.
        fake = service.get();
        return service;
    };
    // Emptied beforehand, so that a count still at 0 afterwards shows that the joiner filled no
    // slot.
    game::GameSession().players.playerCount = 0;
    Launch("session join\nname Cup\nplayer BO\naddress 127.0.0.1\n");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Pending(), game::screen::kChooseCharacter);
    ASSERT_EQ(fake->opened.size(), 1u);
    EXPECT_EQ(fake->opened[0].desc.instance[0], 7);
    EXPECT_EQ(fake->createdFlags, 0u);
    EXPECT_EQ(engine::HostingFlag, 0u);
    EXPECT_EQ(game::GamePreferences().GetPlayerName(), "BO");
    EXPECT_EQ(game::GameSession().players.playerCount, 0u);
    EXPECT_EQ(game::GameSession().rules.goalFlags, 0x20u);
}

TEST_F(GameAppLobbyTest, ASessionThatCannotBeReachedEndsInTheFatalErrorBox)
{
    struct Case {
        const char* name;
        const char* launch;
    };
    // The first launch is complete but finds no session; the second lacks the session's name. Both
    // have to end the same way.
    const Case cases[] = {
        { "no session of that name answers", "session join\nname Cup\nplayer BO\n" },
        { "a launch that is no launch", "session join\nplayer BO\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts and the application's error from the case before would spoil the count of exactly
        // one.
        errors.clear();
        app.ClearError();
        Launch(c.launch);
        // The error's own box (the test's folder has no message files, whose absence is told first).
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                      [](const std::string& text) { return text.starts_with("The following "); }),
            1);
        EXPECT_EQ(engine::PendingScreen, nullptr);
        EXPECT_FALSE(game::NetworkGame);
    }
}

// The ambient light that regaining the focus gives the 3D device.
struct AmbientCase {
    std::uint32_t renderMode;
    const char* screen;
    std::uint32_t ambient;
};

class GameAppAmbientTest : public GameAppTest, public testing::WithParamInterface<AmbientCase> { };

TEST_P(GameAppAmbientTest, ResumeSetsTheAmbientLight)
{
    const AmbientCase& c = GetParam();
    // The hooks go in before the screen is opened, since opening it is what creates the 3D device
    // asked for below.
    engine::InstallRender3DHooks(engine::TheScreen());
    engine::test::OpenScreen640(env.folder);
    ASSERT_NE(engine::TheDevice(), nullptr);
    engine::TheDisplayOptions.renderMode = c.renderMode;
    // The light depends on the current screen's name as well as on the render mode, so a screen is
    // current before the focus returns.
    Current(c.screen);
    app.Resume();
    std::uint32_t ambient = 0;
    engine::TheDevice()->GetLightState(platform::LightState::Ambient, ambient);
    EXPECT_EQ(ambient, c.ambient);
}

// Hardware gives grey on both menus. Under emulation the character choice gets white, even with
// its name in small letters, but the run gets grey, so the render mode alone does not decide.
INSTANTIATE_TEST_SUITE_P(Table, GameAppAmbientTest,
    testing::Values(AmbientCase { engine::kRenderHardware, "MENU_MAIN", GameApp::kAmbientGrey },
        AmbientCase { engine::kRenderHardware, "MENU_CHOOSE_CHARACTER", GameApp::kAmbientGrey },
        AmbientCase { engine::kRenderRasteriser, "MENU_MAIN", GameApp::kAmbientWhite },
        AmbientCase { engine::kRenderEmulation, "menu_choose_character", GameApp::kAmbientWhite },
        AmbientCase { engine::kRenderEmulation, "MODE_RUN", GameApp::kAmbientGrey }));

// The maze run as the game builds it, current in the application state given.
class GameAppFocusTest : public GameAppTest {
protected:
    GameAppFocusTest()
    {
        engine::ScreenList().Append(run);
        engine::CurrentScreen = run;
    }
    // The flag is global and would make later tests wait or take network paths.
    ~GameAppFocusTest() override { game::NetworkGame = false; }

    // Built as a member, after the base has set up the platform and before the constructor's body
    // puts it in the list. The cast relies on the front end's maker returning a run of this type.
    game::RunMode* run = static_cast<game::RunMode*>(MakeRunMode());
};

TEST_F(GameAppFocusTest, FocusLostInARunningMazeStopsItsClockForTheTimeLost)
{
    run->StartRun();
    const std::uint32_t started = game::GameSession().clock.StartTime();
    env.clock->Advance(1000);
    app.Pause();
    EXPECT_EQ(engine::ApplicationState, engine::kStatePaused);
    // The state remembered is the stopped clock, not the running one: the run is paused first, and
    // the application state goes over it.
    EXPECT_EQ(engine::PreviousApplicationState, engine::kStateClockStopped);
    env.clock->Advance(40000);
    app.Resume();
    EXPECT_EQ(engine::ApplicationState, engine::kStateRunning);
    // The start moves on by the 40000 ms without focus, while the 1000 ms played before still
    // count: 41000 minus 40000.
    EXPECT_EQ(game::GameSession().clock.StartTime(), started + 40000) << "the time lost does not count";
}

TEST_F(GameAppFocusTest, FocusLostInANetworkMazeWaitsOnTheClockAfterTheSignal)
{
    run->StartRun();
    // Set after the run has started, so that only the focus loss is treated as that of a network
    // game.
    game::NetworkGame = true;
    const std::uint32_t elapsed = OnSteppingClock([this] { app.Pause(); });
    EXPECT_GE(elapsed, GameApp::kNetworkPauseMs);
    EXPECT_EQ(engine::PreviousApplicationState, engine::kStateClockStopped);
}

// A run paused already keeps its pause through the focus loss, and one still starting its own
// state; neither waits, and the paused time of the first is counted from its own pause.
TEST_F(GameAppFocusTest, ARunPausedOrStartingKeepsItsStateThroughTheFocusLoss)
{
    game::NetworkGame = true;
    for (const std::uint32_t state : { engine::kStateClockStopped, engine::kStateLoading }) {
        // Set directly, without starting a run, because only the state at the focus loss matters
        // here.
        engine::SetApplicationState(state);
        const std::uint32_t elapsed = OnSteppingClock([this] { app.Pause(); });
        // The readings themselves cost 25 ms each, so the time is not expected to be 0; a quarter
        // of the wait leaves room for them and still rules out the wait.
        EXPECT_LT(elapsed, GameApp::kNetworkPauseMs / 4) << state;
        EXPECT_EQ(engine::ApplicationState, engine::kStatePaused);
        app.Resume();
        EXPECT_EQ(engine::ApplicationState, state);
    }
}

TEST_F(GameAppTest, FocusLossInAMenuDoesNotWait)
{
    Current(game::screen::kMainMenu);
    // A network game is on, so the only reason not to wait is that the current screen is no run.
    game::NetworkGame = true;
    const std::uint32_t elapsed = OnSteppingClock([this] { app.Pause(); });
    EXPECT_LT(elapsed, GameApp::kNetworkPauseMs / 4);
    EXPECT_EQ(engine::ApplicationState, engine::kStatePaused);
}

TEST_F(GameAppTest, TheFarewellPictureCanBeShownTwice)
{
    env.folder.Write(ExitDialog::kPicture, testsupport::Bmp24(400, 240, [](int, int) { return 0x405080u; }));
    engine::test::OpenScreen640(env.folder);
    // Registered once, ahead of both rounds, before the farewell is shown.
    app.RegisterWindowClass();
    for (int i = 0; i < 2; ++i) {
        // The farewell runs a loop of its own until its time is over, so only a clock that moves
        // when read lets it return.
        const std::uint32_t elapsed = OnSteppingClock([this] { app.ShowExitDialog(); });
        EXPECT_GT(elapsed, ExitDialog::kShowMs);
        // The pointer has to be null again after each round, so that the second one builds a new
        // dialog and does not meet the old.
        EXPECT_EQ(app.exitDialog, nullptr);
    }
}

} // namespace
} // namespace frontend::test
