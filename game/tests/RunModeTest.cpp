#include "game/modes/RunMode.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/CodeEntry.h"
#include "engine/input/VJoystick.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "engine/testing/FakeNetService.h"
#include "engine/testing/InputTestSupport.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/ui/gadget/TextBox.h"
#include "engine/ui/gadget/kaDialogBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "game/files/MazeConfig.h"
#include "game/hud/TheHud.h"
#include "game/maze/GameSession.h"
#include "game/modes/RunRules.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/settings/AIConfig.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/GameVJoystick.h"
#include "game/testing/FakeLevelCast.h"
#include "game/tests/MazeSheet.h"
#include "platform/input/ScanCode.h"
#include "platform/net/SystemMessage.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::test {
namespace {

// ---- The run's choices ------------------------------------------------------------------------

struct GoalTextCase {
    // The high bits of goalFlags hold the goal and the low ones the kind of game; share is a
    // percentage and timeLimit is in seconds.
    std::uint32_t goalFlags;
    std::uint32_t share;
    std::uint32_t timeLimit;
    const char* text;
};

class GoalTextTest : public testing::TestWithParam<GoalTextCase> { };

// Bit 0x0001 outranks the goals and gives the maze's own description. Of the goals, 0x2000 is
// tested before 0x1000, and 0x1000 before 0x8000.
TEST_P(GoalTextTest, FirstGoalBitChoosesTheText)
{
    Maze maze;
    maze.rules.goalFlags = GetParam().goalFlags;
    maze.rules.share = GetParam().share;
    maze.rules.timeLimit = GetParam().timeLimit;
    // Every case gets a description, so that a text taken from it by mistake shows up, above all
    // where the result must be empty.
    maze.SetDescriptionText("Climb the moon's first wall.");
    EXPECT_EQ(GoalText(maze), GetParam().text);
}

// A zero part of the time is left out: 120 seconds gives only minutes and 45 only seconds. Only
// when both are zero do the seconds stay, as "0 second(s)".
INSTANTIATE_TEST_SUITE_P(Goals, GoalTextTest,
    testing::Values(GoalTextCase { 0x4002, 60, 90, "Claim at least 60% of the maze before time runs out." },
        // A source's BOTH holds the time and the share bits: the share text comes first.
        GoalTextCase { 0x3002, 45, 90, "Claim at least 45% of the maze." },
        GoalTextCase { 0x1002, 0, 90, "Be the leader after 1 minute(s) and 30 second(s)." },
        GoalTextCase { 0x1002, 0, 120, "Be the leader after 2 minute(s)." },
        GoalTextCase { 0x1002, 0, 45, "Be the leader after 45 second(s)." },
        GoalTextCase { 0x1002, 0, 0, "Be the leader after 0 second(s)." },
        GoalTextCase { 0x8002, 0, 90, "Hold onto the cheese longer than your opponent(s)." },
        // A cheese maze from a source (0x9000) holds the time bit too, which is tested first.
        GoalTextCase { 0x9002, 0, 90, "Be the leader after 1 minute(s) and 30 second(s)." },
        GoalTextCase { 0x0002, 50, 90, "" },
        // The series tells its own story whatever the goal.
        GoalTextCase { 0x2001, 50, 90, "Climb the moon's first wall." }));

// Shot n is allowed by the bit 0x02 << n, so shots 0 to 3 have 0x02, 0x04, 0x08 and 0x10. Other
// bits, such as 0x40, must come through unchanged.
struct ShotCase {
    std::uint32_t preferred;
    std::uint8_t flags;
    std::uint32_t shot;
    std::uint8_t flagsAfter;
};

class CameraShotTest : public testing::TestWithParam<ShotCase> { };

TEST_P(CameraShotTest, PreferredShotOrTheNextAllowedOne)
{
    // ChooseCameraShot may change the flags it is given, so it works on a copy and the result is
    // compared as well.
    std::uint8_t flags = GetParam().flags;
    EXPECT_EQ(ChooseCameraShot(GetParam().preferred, flags), GetParam().shot);
    EXPECT_EQ(flags, GetParam().flagsAfter);
}

// With 0x12 only shots 0 and 3 are allowed, so a wish for 2 moves on to 3; with 0x06 a wish for 3
// wraps round to 0. When no shot is allowed, or the wish is 4 and beyond the last, shot 0 is
// chosen and its bit is added: 0x40 becomes 0x42.
INSTANTIATE_TEST_SUITE_P(Shots, CameraShotTest,
    testing::Values(ShotCase { 2, 0x08, 2, 0x08 }, ShotCase { 2, 0x12, 3, 0x12 }, ShotCase { 3, 0x06, 0, 0x06 },
        ShotCase { 1, 0x40, 0, 0x42 }, ShotCase { 4, 0x10, 0, 0x12 }));

// Slots are filled from 0 upwards, stepping over the local player's. Entries 0, 2 and 3 name a
// hero and go to slots 0, 2 and 3, which with the local player makes four.
TEST(ComputerPlayersTest, FirstFourEntriesThatNameAHeroFillTheSlotsAfterTheLocalOne)
{
    Maze maze;
    // Five cells would leave room for one more opponent, so the count of four shows that the fifth
    // entry is not read.
    maze.players.startCellCount = 5;
    maze.players.localSlot = 1;
    AIConfig config;
    config.hero = { AIConfig::kKluft, AIConfig::kNoOpponent, AIConfig::kZorby, AIConfig::kKluft, AIConfig::kKluft,
        AIConfig::kKluft, AIConfig::kKluft };
    // The skill becomes the slot's controller value. The 9 belongs to the fourth entry, the last
    // one read, and must come out as 1.
    config.skill = { 3, 1, 2, 9, 1, 1, 1 };
    SetUpComputerPlayers(maze, config);
    EXPECT_EQ(maze.players.playerCount, 4u);
    // Slot 1 is the local player's; the "none" entry is skipped.
    EXPECT_EQ(maze.players.slots[0].hero, 1);
    EXPECT_EQ(maze.players.slots[0].controller, 3);
    EXPECT_EQ(maze.players.slots[2].hero, 0);
    EXPECT_EQ(maze.players.slots[2].controller, 2);
    // A skill out of range plays as the easiest, never as a local or remote player.
    EXPECT_EQ(maze.players.slots[3].hero, 1);
    EXPECT_EQ(maze.players.slots[3].controller, 1);
}

TEST(ComputerPlayersTest, StartCellsLimitTheComputerPlayers)
{
    AIConfig config;
    config.hero.fill(AIConfig::kZorby);
    // The count includes the local player, so two cells leave room for one opponent and one cell
    // for none. Zero cells set no limit: four entries and the local player make five.
    for (const auto& [cells, players] : { std::pair { 2u, 2u }, std::pair { 1u, 1u }, std::pair { 0u, 5u } }) {
        Maze maze;
        maze.players.startCellCount = cells;
        SetUpComputerPlayers(maze, config);
        // Only the first four entries are read, however many the maze could take.
        EXPECT_EQ(maze.players.playerCount, players) << cells << " start cells";
    }
}

// The entry replaces the goal bits and leaves the kind of game: 0x2002 becomes 0x4002.
TEST(TournamentEntryTest, EntryDecidesGoalShareTimeAndShots)
{
    MazeConfig entry;
    entry.goalFlags = 0x4000;
    entry.share = 70;
    entry.timeLimit = 150;
    // Element n allows shot n, so these give 0x04 and 0x08. The maze's own 0x02 is cleared and the
    // unrelated 0x40 stays: 0x42 becomes 0x4C.
    entry.shotFlags = { 0, 1, 1, 0 };
    Maze maze;
    maze.rules.goalFlags = 0x2002;
    maze.rules.playFlags = 0x42;
    ApplyTournamentEntry(maze, entry);
    EXPECT_EQ(maze.rules.goalFlags, 0x4002u);
    EXPECT_EQ(maze.rules.share, 70u);
    EXPECT_EQ(maze.rules.timeLimit, 150u);
    EXPECT_EQ(maze.rules.playFlags, 0x4C);

    // A local game keeps its own shots.
    Maze local;
    // Bit 0x0100 marks the local game and outlives the change, while the old goal 0x1000 gives way
    // to 0x4000.
    local.rules.goalFlags = 0x1100;
    local.rules.playFlags = 0x02;
    ApplyTournamentEntry(local, entry);
    EXPECT_EQ(local.rules.goalFlags, 0x4100u);
    EXPECT_EQ(local.rules.playFlags, 0x02);
}

// The first four fields are the inputs in the order ChooseRunDisplay takes them; display is the
// expected answer.
struct DisplayCase {
    bool low;
    bool eightBit;
    bool windowed;
    bool hardware;
    RunDisplay display;
};

class RunDisplayTest : public testing::TestWithParam<DisplayCase> { };

TEST_P(RunDisplayTest, ResolutionDepthAndRenderMode)
{
    const DisplayCase& c = GetParam();
    const RunDisplay d = ChooseRunDisplay(c.low, c.eightBit, c.windowed, c.hardware);
    EXPECT_EQ(d.width, c.display.width);
    EXPECT_EQ(d.height, c.display.height);
    EXPECT_EQ(d.depth, c.display.depth);
    EXPECT_EQ(d.renderMode, c.display.renderMode);
}

// Mode 0 needs the hardware and the high resolution; at 320 x 200 a software mode is used even
// when hardware is there. Mode 1 goes with a full screen of 8 bits and mode 2 covers the rest.
// Depth 0 leaves the desktop's depth in place.
INSTANTIATE_TEST_SUITE_P(Displays, RunDisplayTest,
    testing::Values(DisplayCase { false, false, false, true, { 640, 480, 16, 0 } },
        DisplayCase { false, false, false, false, { 640, 480, 16, 2 } },
        DisplayCase { true, false, false, true, { 320, 200, 16, 2 } },
        DisplayCase { true, true, false, true, { 320, 200, 8, 1 } },
        DisplayCase { false, true, false, false, { 640, 480, 8, 1 } },
        DisplayCase { false, false, true, true, { 640, 480, 0, 0 } },
        // A window keeps the desktop's depth, which the 8-bit rasteriser cannot draw into.
        DisplayCase { true, true, true, true, { 320, 200, 0, 2 } }));

// The number is 3 less the whole steps gone by, where 0 stands for GO: 1999 / 1000 is 1, so 2 is
// shown. At 4000 the unsigned result must stay at 0 and not wrap below it.
TEST(CountdownTest, PicturesByTimeSinceTheCountdownBegan)
{
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> steps
        = { { 0, 3 }, { 999, 3 }, { 1000, 2 }, { 1999, 2 }, { 2000, 1 }, { 3000, 0 }, { 4000, 0 } };
    for (const auto& [elapsed, number] : steps)
        EXPECT_EQ(CountdownNumber(elapsed, 1000), number) << elapsed;
    // The second argument is the length of a step in the same unit, so at 1500 the 3 lasts until
    // 1499.
    EXPECT_EQ(CountdownNumber(1499, 1500), 3u);
    EXPECT_EQ(CountdownNumber(4500, 1500), 0u);
}

// ---- The run's phases -------------------------------------------------------------------------

// A dialog without gadgets that closes in its update when told to, as a click on a button would.
struct ClosingDialog : engine::kaDialogBox {
    ClosingDialog()
        : engine::kaDialogBox(nullptr)
    {
    }
    void Update() override
    {
        // The base update runs first, so the dialog is still open during its own frame and the run
        // finds it closed afterwards.
        engine::kaDialogBox::Update();
        if (closeNext)
            Close();
        // The request lasts for one update only. A dialog that is opened again later, as the pause
        // dialog is after a "No", therefore stays open.
        closeNext = false;
    }
    bool closeNext = false;
};

// The front end's part as plain dialogs and the engine's own code listener.
class StandInFrontEnd : public RunFrontEnd {
public:
    engine::kaDialogBox& PauseDialog() override { return pause; }
    PauseChoice PauseDialogChoice() const override { return choice; }
    void EnableResume(bool enabled) override { resumeEnabled = enabled; }
    engine::kaDialogBox& QuitDialog() override { return quit; }
    bool QuitConfirmed() const override { return confirmed; }
    engine::kaDialogBox& WaitingDialog() override { return waiting; }
    engine::CodeEntry& CheatCodes() override { return codes; }
    engine::Cursor* DefaultCursor() override { return nullptr; }
    bool QuickStart() const override { return quickStart; }
    void CreateGameSounds() override { ++gameSounds; }
    void ShowExitDialog() override { ++farewells; }
    void StartInterfaceAudio() override { ++interfaceAudio; }
    void StopInterfaceMusic() override { }
    run_session::LeaveHooks LeaveHooks() override { return {}; }
    void KeepPlayerLoss(std::span<const std::uint8_t> message) override
    {
        // The span only refers to the caller's bytes, so they are copied; the test compares them
        // after ReceiveMessages has returned.
        losses.emplace_back(message.begin(), message.end());
    }
    void KeepHostMove() override { ++hostMoves; }

    // Tests play the user through these members: closeNext is the click, while choice and
    // confirmed are the answers that the run asks for once the dialog has closed. They must be set
    // before the update that closes it.
    ClosingDialog pause;
    ClosingDialog quit;
    engine::kaDialogBox waiting { nullptr };
    engine::CodeEntry codes;
    PauseChoice choice = PauseChoice::Resume;
    bool confirmed = false;
    bool resumeEnabled = true;
    bool quickStart = false;
    // The counters tell a call that was made once from one that was left out or repeated.
    int gameSounds = 0;
    int farewells = 0;
    int interfaceAudio = 0;
    std::vector<std::vector<std::uint8_t>> losses;
    int hostMoves = 0;
};

// Takes the place of a screen that the run leaves for. It has to be in the screen list under the
// real screen's name, and its Activate only counts.
struct ScreenStandIn : engine::Menu {
    explicit ScreenStandIn(const char* name)
        : engine::Menu(name)
    {
    }
    void Activate() override { ++activations; }
    int activations = 0;
};

// A maze of the user set, written as its source, played by the run mode with a cast that only
// records, on the manual clock. The countdown's pictures are plain colours, so that the screen
// shows which one was drawn.
class RunModeTest : public testing::Test {
protected:
    // Red, green, blue and white as 16-bit pixels with 5, 6 and 5 bits for the colours, the form
    // in which Update returns the centre of the screen.
    static constexpr std::uint16_t kThree = 0xF800;
    static constexpr std::uint16_t kTwo = 0x07E0;
    static constexpr std::uint16_t kOne = 0x001F;
    static constexpr std::uint16_t kGo = 0xFFFF;

    RunModeTest()
    {
        // All of the engine's folders are moved below the rig's own folder, so that reading a maze
        // or saving preferences stays inside the test.
        const std::string root = rig.test.folder.Prefix();
        engine::DataFolder = root + "DATA\\";
        engine::DataRawFolder = root + "DATARAW\\";
        engine::SavesFolder = root + "SAVES\\";
        engine::AudioFolder = root + "AUDIO\\";
        for (const auto& [file, colour] :
            { std::pair { "count3.bmp", 0xF80000u }, std::pair { "count2.bmp", 0x00F800u },
                std::pair { "count1.bmp", 0x0000F8u }, std::pair { "go.bmp", 0xF8F8F8u } })
            rig.test.folder.Write(file, testsupport::Bmp16(160, 120, [colour = colour](int, int) { return colour; }));
        rig.test.folder.Write("DATARAW/MAZES/USER/TEST.CSV", MazeSheet().Text());
        // Characters of 12 by 16 pixels divide this picture into 16 columns and 6 rows.
        rig.test.folder.Write("HUDFONT.BMP", testsupport::Bmp16(192, 96, [](int, int) { return 0xF8F8F8u; }));
        engine::test::OpenScreen640(rig.test.folder);
        auto* font = new engine::Font(12, 16, engine::Raster::kTransparent);
        font->SetName(RunMode::kHudFont);
        font->SetFileName("HUDFONT.BMP");
        engine::FontList().Append(font);
        // Answering at once keeps an error from waiting for a user. The handler refers to this
        // fixture, so the destructor has to take it away again.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        engine::ScreenList().Append(gameOver);
        engine::ScreenList().Append(mainMenu);
        engine::ScreenList().Append(mode);
        // The level's pieces as records: the run needs no 3D world here.
        GameSession().SetPieces(std::make_unique<GridPieces>(&GameSession().rules.goalFlags));
        auto cast = std::make_unique<FakeLevelCast>();
        // The mode takes ownership of the cast in the next step, so the plain pointer for the
        // tests has to be taken before the move.
        actors = cast.get();
        mode->SetCast(std::move(cast));
        GameSession().SetFileName("TEST.CSV");
    }
    ~RunModeTest() override
    {
        engine::ErrorBox::SetHandler(nullptr);
        DeleteGameVJoystick();
    }

    // The flags have to be set before Activate, which already acts on them, and the frame at 1000
    // gives the activation a known time. Times in the tests count on from there.
    void Start(std::uint32_t goalFlags)
    {
        GameSession().rules.goalFlags = goalFlags;
        Frame(1000);
        mode->Activate();
    }
    // One frame of the main loop at the time, on both clocks; the keys held are down.
    void Frame(std::uint32_t time, const std::vector<std::uint32_t>& held = {})
    {
        // Keys that are not in the list are up in this frame, so a call without keys also releases
        // those of the frame before.
        rig.Hold(held);
        rig.FrameAt(time);
        engine::CurrentTime = time;
        // The first frame in Start comes before the mode is activated, so there may be no joystick
        // yet. Once there is one, it has to read the keys before the mode's update uses them.
        if (GameVJoystick)
            GameVJoystick->Update();
    }
    // Returns the pixel at the middle of the 640 x 480 screen, where the countdown's picture is
    // drawn; most tests ignore it.
    std::uint16_t Update(std::uint32_t time, const std::vector<std::uint32_t>& held = {})
    {
        Frame(time, held);
        mode->Update();
        return engine::test::Pixel16(*engine::TheScreen().primary, 320, 240);
    }

    engine::test::InputRig rig;
    std::vector<std::string> errors;
    // The mode owns the front end, and this pointer only lets the tests reach it. It and the
    // camera must be declared before the mode, whose initializer uses both.
    StandInFrontEnd* frontEnd = new StandInFrontEnd();
    GameCamera camera;
    RunMode* mode = new RunMode(std::unique_ptr<RunFrontEnd>(frontEnd), camera);
    ScreenStandIn* gameOver = new ScreenStandIn(screen::kGameOver);
    ScreenStandIn* mainMenu = new ScreenStandIn(screen::kMainMenu);
    FakeLevelCast* actors = nullptr;
};

// Follows a single-player maze through its phases. However much time passes, the description
// yields only to the key, and the countdown waits for the frame after that.
TEST_F(RunModeTest, SinglePlayerMazeWaitsOnItsDescriptionThenCountsDownAndStarts)
{
    Start(Maze::kSeries);
    EXPECT_EQ(engine::ApplicationState, engine::kStateLoading);
    EXPECT_EQ(frontEnd->gameSounds, 1);
    // The title is the maze's name (read in capitals), the text the series maze's description.
    ASSERT_NE(mode->Description().TitleBox(), nullptr);
    EXPECT_EQ(mode->Description().TitleBox()->GetText(), "TEST");
    EXPECT_EQ(mode->Description().Message().value_or(""), "A small test maze");
    // The description stays until Space; the countdown has not begun.
    Update(1100);
    Update(5000);
    EXPECT_FALSE(mode->DescriptionClosed());
    Update(5100, { platform::dik::kSpace });
    EXPECT_TRUE(mode->DescriptionClosed());
    // Zero means that the countdown has not begun.
    EXPECT_EQ(mode->CountdownStart(), 0u);
    // The next frame begins the countdown; then 3, 2, 1, GO by time.
    Update(6000);
    EXPECT_EQ(mode->CountdownStart(), 6000u);
    // Counted from 6000, each picture lasts 1000 ms: 6999 still shows the 3 and 7000 the 2. GO
    // stays through 10000, exactly 4000 ms after the beginning.
    const std::vector<std::pair<std::uint32_t, std::uint16_t>> frames
        = { { 6000, kThree }, { 6999, kThree }, { 7000, kTwo }, { 8000, kOne }, { 9000, kGo }, { 10000, kGo } };
    for (const auto& [time, picture] : frames)
        EXPECT_EQ(Update(time), picture) << time;
    EXPECT_FALSE(mode->Started());
    // The first frame after 4000 ms starts the maze.
    Update(10001);
    EXPECT_TRUE(mode->Started());
    EXPECT_TRUE(GameSession().clock.Running());
    EXPECT_TRUE(MazeInPlay);
    EXPECT_EQ(engine::ApplicationState, engine::kStateRunning);
    // The maze's clock counts from the frame that really started it, not from the countdown's
    // nominal end at 10000.
    EXPECT_EQ(GameSession().clock.StartTime(), 10001u);
}

// Without a description the first update already begins the countdown. With a quick start the maze
// runs as soon as Activate returns, so no update comes between Start and the checks.
TEST_F(RunModeTest, MultiplayerMazeSkipsTheDescriptionAndQuickStartSkipsTheCountdown)
{
    Start(Maze::kLocalMultiplayer | Maze::kGoalShare);
    Update(2000);
    EXPECT_EQ(mode->CountdownStart(), 2000u);
    EXPECT_EQ(Update(2500), kThree);

    frontEnd->quickStart = true;
    Start(Maze::kSeries);
    EXPECT_TRUE(mode->Started());
    EXPECT_EQ(engine::ApplicationState, engine::kStateRunning);
}

TEST_F(RunModeTest, TheRunsKeysReachTheMazeThroughTheGamesVirtualJoystick)
{
    rig.test.folder.Write("DATARAW/MAZES/USER/SHOTS.CSV", MazeSheet().Set(8, 26, "X").Set(8, 28, "X").Text());
    // The session names the new sheet before Start, since activating the mode loads the maze.
    GameSession().SetFileName("SHOTS.CSV");
    frontEnd->quickStart = true;
    Start(Maze::kSingleTournament | Maze::kGoalShare);
    // Stops the test if there is no actor, because the next check reads the first one.
    ASSERT_EQ(actors->actors.size(), 1u);
    EXPECT_TRUE(actors->actors[0].virtualJoystick);
    EXPECT_EQ(actors->GetCameraShot(), 0u);
    // C, the keyboard's camera key, moves on to the next shot that the maze allows.
    Update(2000, { platform::dik::kC });
    EXPECT_EQ(actors->GetCameraShot(), 1u);
    // X turns the camera while it is held.
    const double heading = actors->GetCameraHeading();
    Update(2100, { platform::dik::kX });
    EXPECT_NE(actors->GetCameraHeading(), heading);
}

TEST_F(RunModeTest, TimeUpEndsTheRunAndFiveSecondsLaterGameOverFollowsEvenWithAKeyHeld)
{
    frontEnd->quickStart = true;
    Start(Maze::kSingleTournament | Maze::kGoalTime);
    // The limit of 2 seconds and the restarted clock are set after Start, while the time is still
    // 1000. Time is therefore up at 3000: the update at 2000 plays on and the one at 3001 ends the
    // run.
    GameSession().SetTimeLimit(2);
    GameSession().StartClock();
    Update(2000);
    EXPECT_FALSE(mode->Ending());
    Update(3001);
    ASSERT_TRUE(mode->Ending());
    EXPECT_TRUE(GameSession().rules.playFlags & Maze::kMazeOver);
    // The preferences keep the shot and the display mode of the run's end.
    EXPECT_EQ(GamePreferences().hudMode, TheHud().displayMode);
    // The end began at 3001, so 8001 is exactly 5000 ms later and still too early; 8002 is the
    // first frame past it. The held key neither shortens the wait nor blocks the change of screen.
    Update(8001, { platform::dik::kSpace });
    EXPECT_EQ(gameOver->activations, 0);
    Update(8002, { platform::dik::kSpace });
    EXPECT_EQ(gameOver->activations, 1);
    EXPECT_EQ(engine::PendingScreen, gameOver);
    EXPECT_FALSE(MazeInPlay);
}

TEST_F(RunModeTest, PauseStopsTheClockAndResumeMovesTheMazeOnByThePausedTime)
{
    frontEnd->quickStart = true;
    Start(Maze::kSingleTournament | Maze::kGoalTime);
    GameSession().SetTimeLimit(60);
    Update(2000);
    // Kept to show below that the start moves by the length of the pause, which leaves the time
    // already played as it was.
    const std::uint32_t start = GameSession().clock.StartTime();
    // Escape is the keyboard's pause button.
    Update(2100, { platform::dik::kEscape });
    EXPECT_EQ(engine::ApplicationState, engine::kStateClockStopped);
    EXPECT_FALSE(frontEnd->pause.IsClosed());
    EXPECT_TRUE(frontEnd->resumeEnabled);
    // A frame without keys lets Escape go, so that the next one counts as a new press. The pause
    // then lasts from 2100 to 7100, 5000 ms.
    Update(2200);
    Update(7100, { platform::dik::kEscape });
    EXPECT_EQ(engine::ApplicationState, engine::kStateRunning);
    EXPECT_TRUE(frontEnd->pause.IsClosed());
    EXPECT_EQ(GameSession().clock.StartTime(), start + 5000);
}

TEST_F(RunModeTest, QuittingFromThePauseAsksAndEndsTheProgramOnYes)
{
    frontEnd->quickStart = true;
    Start(Maze::kSingleTournament | Maze::kGoalShare);
    Update(2000);
    Update(2100, { platform::dik::kEscape });
    // The run asks for the choice in the update in which the pause dialog closes, so it is set
    // together with closeNext.
    frontEnd->choice = PauseChoice::QuitGame;
    frontEnd->pause.closeNext = true;
    Update(2200);
    EXPECT_FALSE(frontEnd->quit.IsClosed());
    // The maze is out of play as soon as the question is shown, before it has been answered.
    EXPECT_FALSE(MazeInPlay);
    // "No" goes back to the pause dialog, "yes" ends the program after the farewell.
    frontEnd->quit.closeNext = true;
    Update(2300);
    EXPECT_FALSE(frontEnd->pause.IsClosed());
    EXPECT_EQ(frontEnd->farewells, 0);
    frontEnd->choice = PauseChoice::QuitGame;
    // The first request was used up at 2200, so the reopened dialog needs a new one. Each update
    // handles the closing of one dialog: the pause at 2400, the question at 2500.
    frontEnd->pause.closeNext = true;
    Update(2400);
    frontEnd->confirmed = true;
    frontEnd->quit.closeNext = true;
    Update(2500);
    EXPECT_EQ(frontEnd->farewells, 1);
    EXPECT_EQ(engine::ApplicationState, engine::kStateQuit);
}

TEST_F(RunModeTest, QuitToTheMenuTearsTheLevelDownAndBringsTheInterfaceBack)
{
    frontEnd->quickStart = true;
    Start(Maze::kSingleTournament | Maze::kGoalShare);
    Update(2000);
    // The run's own steps are called directly here, without the dialogs that lead to them.
    mode->ResumeFromPause(true);
    mode->ExitRun(screen::kMainMenu, false);
    EXPECT_EQ(mainMenu->activations, 1);
    EXPECT_EQ(frontEnd->interfaceAudio, 1);
    EXPECT_FALSE(MazeInPlay);
    // The mode still owns the cast, so the pointer can be used; only the actors recorded in it are
    // gone.
    EXPECT_TRUE(actors->actors.empty());
}

// The system messages of a network run that the tournament's lobby handles once the run is over.
TEST_F(RunModeTest, PlayersWhoLeaveAndAHostMoveDuringANetworkRunAreKeptForTheLobby)
{
    engine::test::FakeNetService* fake = nullptr;
    // Fills in the pointer to the fake service, whose inbox then supplies the messages that the
    // mode receives.
    engine::test::UseFakeNetService(rig.test, fake);
    NetworkGame = true;
    engine::HostingFlag = 1;
    Maze& maze = GameSession();
    // Three slots with network ids stand for a game under way, in which this computer plays as the
    // first.
    maze.players.playerCount = 3;
    const std::uint32_t ids[] = { 1, 0x20001, 0x30001 };
    for (std::uint32_t i = 0; i < 3; ++i)
        maze.players.slots[i].networkId = ids[i];
    TheGamePacket.SetPlayerId(ids[0]);
    // Both messages are queued before a single call, so ReceiveMessages has to empty the inbox and
    // not stop after the first departure.
    for (const std::uint32_t leaver : { ids[1], ids[2] })
        fake->inbox.push_back({ platform::net::kSystemSender, ids[0],
            platform::net::MakeDestroyPlayerMessage({ leaver, 0, "A", false }) });
    EXPECT_FALSE(mode->ReceiveMessages());
    ASSERT_EQ(frontEnd->losses.size(), 2u) << "both players who left";
    // The second message must be kept byte for byte and in its order, not overwritten by or merged
    // with the first.
    EXPECT_EQ(frontEnd->losses[1], platform::net::MakeDestroyPlayerMessage({ ids[2], 0, "A", false }));

    // The next message tells a player that the game's hosting has passed to him, so it has to
    // arrive at a computer that is not yet the host.
    engine::HostingFlag = 0;
    fake->inbox.push_back(
        { platform::net::kSystemSender, ids[0], platform::net::MakeTypeOnlyMessage(platform::net::kSysHost) });
    EXPECT_FALSE(mode->ReceiveMessages());
    EXPECT_EQ(frontEnd->hostMoves, 1);
    // The fixture's destructor does not touch the network globals. Left as they are, they would
    // make the next test run as a network game.
    NetworkGame = false;
    HostingGame = false;
    engine::ResetNetworkGlobals();
}

} // namespace
} // namespace game::test
