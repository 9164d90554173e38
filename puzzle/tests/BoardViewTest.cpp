/*
 * Drives a BoardView through start-up, menu commands, resizing and display failures with no real
 * window. ViewFixture joins the board, scene, display framework and profile over a temporary
 * folder, while fakes for the host and the music record what the view asks of them. The view is
 * created at the first View() call, so a test can change the fakes beforehand. Most tests then
 * call Initialize, send commands and compare the records, the stored settings and the display
 * state.
 */
#include "puzzle/view/BoardView.h"

#include "PuzzleTestSupport.h"
#include "platform/msgbox/MessageBox.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/headless/RecordingMotifPlayer.h"
#include "puzzle/headless/ScriptedDialogs.h"
#include "puzzle/scene/PuzzleScene.h"
#include "puzzle/store/GameSettings.h"
#include "puzzle/view/Commands.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace puzzle {
namespace {

// Stands in for the window around the view: it counts or stores requests, and its public fields
// let a test choose the client size and the outcome of the driver dialog.
struct FakeHost final : ViewHost {
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowAbout() override { ++abouts; }
    void ShowHighScores(const HighScoreTable&) override { ++highScores; }
    bool ShowDriverDialog(DisplayFramework& framework, bool windowed) override
    {
        // The view is expected to open this dialog only from windowed mode, so a test must leave
        // full screen before it sends kChangeMode.
        EXPECT_TRUE(windowed);
        // An empty driverChoice plays the user who cancels.
        if (!driverChoice)
            return false;
        framework.Select(driverChoice->first, driverChoice->second);
        // The mode is set after Select, because SelectedDevice must already refer to the newly
        // chosen device.
        framework.SelectedDevice()->windowed = chooseWindowed;
        return true;
    }
    std::pair<std::uint32_t, std::uint32_t> ClientSize() const override { return size; }
    void OpenFullScreenWindow(std::uint32_t, std::uint32_t) override { fullScreenOpen = true; }
    void CloseFullScreenWindow() override { fullScreenOpen = false; }
    void ShowSystemCursor(bool arrow) override { cursorArrow = arrow; }
    void ShowWaitCursor(bool) override { }
    void Quit() override { ++quits; }
    void OpenWebSite() override { }
    std::optional<std::pair<int, int>> Pointer() const override { return std::nullopt; }

    std::vector<std::string> messages;
    int abouts = 0;
    int highScores = 0;
    int quits = 0;
    bool fullScreenOpen = false;
    bool cursorArrow = true;
    std::pair<std::uint32_t, std::uint32_t> size { 320, 240 };
    std::optional<std::pair<std::size_t, std::size_t>> driverChoice;
    bool chooseWindowed = true;
};

struct FakeMusic final : BackgroundMusic {
    int StartMusic() override
    {
        // The attempt is logged before the result is decided, so a failing start also appears in
        // the log.
        log.push_back("start");
        return fail ? -1 : 0;
    }
    void StopMusic() override { log.push_back("stop"); }
    std::vector<std::string> log;
    bool fail = false;
};

// Answers Ok without showing anything, so a message from the scene cannot block a test run.
class NoMessages final : public platform::MessageBox {
public:
    platform::MessageAnswer Show(
        const std::string&, const std::string&, platform::MessageButtons, platform::MessageIcon) override
    {
        return platform::MessageAnswer::Ok;
    }
};

std::string Art()
{
    const char* dist = std::getenv("ZORBY_DIST");
    // Without the environment variable the path is relative and depends on the working directory
    // of the test run.
    return dist ? std::string(dist) + "/LUMO" : "LUMO";
}

// A driver of the software device whose hardware device refuses with `failure`.
DisplayDriver FailingHardwareDriver(std::uint32_t failure)
{
    // Works on a copy of the first driver and spoils only device 0, which leaves device 1 for the
    // fallback.
    DisplayDriver driver = DisplayFramework::SoftwareDrivers()[0];
    driver.devices[0].failure = failure;
    return driver;
}

// Owns everything a view needs. The member order below matters: members are constructed in
// declaration order, and later ones are handed earlier ones, such as the profile the registry and
// the board the scene.
struct ViewFixture {
    explicit ViewFixture(std::vector<DisplayDriver> drivers = DisplayFramework::SoftwareDrivers())
        : registry(folder.File("registry.txt"))
        , profile(registry)
        , scene(messages, Art())
        , board(clock, scene, motifs, dialogs, profile, folder.Path().string())
        , framework(std::move(drivers))
    {
        // The scene is built before the board that it draws, so the link back to the board has to
        // be made here.
        scene.AttachBoard(board);
    }
    // Creates the view on first use and returns the same one afterwards.
    BoardView& View()
    {
        if (!view)
            view = std::make_unique<BoardView>(host, framework, scene, board, music, profile, clock);
        return *view;
    }
    // Reads a setting straight from the profile. The default of -1 is a value the tests do not
    // expect to be stored, so it shows that nothing was written.
    std::int32_t Setting(const char* name, std::int32_t missing = -1)
    {
        return profile.GetProfileInt(kSettingsSection, name, missing);
    }
    ~ViewFixture()
    {
        // Closes the view while the host, framework and board still exist; a test that made no
        // view has nothing to close.
        if (view)
            view->Close();
    }

    test::TempFolder folder;
    platform::RegistryStore registry;
    ProfileStore profile;
    NoMessages messages;
    platform::ManualClock clock { 1000 };
    RecordingMotifPlayer motifs;
    ScriptedDialogs dialogs;
    PuzzleScene scene;
    CGameBoard board;
    DisplayFramework framework;
    FakeHost host;
    FakeMusic music;
    std::unique_ptr<BoardView> view;
};

TEST(BoardViewTest, StartsWithSettingsAndWritesTheMusicSetting)
{
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    EXPECT_TRUE(f.View().Ready());
    EXPECT_TRUE(f.View().Windowed());
    EXPECT_EQ(f.music.log, std::vector<std::string> { "start" });
    // The fresh profile held no value and Setting would answer -1, so a 1 proves that start-up
    // wrote it.
    EXPECT_EQ(f.Setting(kMusicValue), 1);
    EXPECT_TRUE(f.host.messages.empty());
    // The hardware-described device came first and drew; a frame reaches the back buffer.
    f.View().RenderScreen();
    // The width comes from FakeHost's client size of 320 by 240.
    EXPECT_EQ(f.framework.BackBuffer()->Width(), 320u);
}

TEST(BoardViewTest, AFailedMusicStartAtStartUpWritesMusicOff)
{
    ViewFixture f;
    // Must be set before Initialize, which is where the music is first started.
    f.music.fail = true;
    ASSERT_TRUE(f.View().Initialize());
    EXPECT_FALSE(f.View().MusicOn());
    EXPECT_EQ(f.Setting(kMusicValue), 0);
}

TEST(BoardViewTest, CommandsToggleAndPersistTheirSettings)
{
    struct Case {
        int command;
        const char* value;
        std::int32_t after;
    };
    // The last column is the value after one command, the opposite of the default: music goes from
    // 1 to 0, the alternative mouse from 0 to 1.
    const Case cases[] = {
        { command::kMusic, kMusicValue, 0 },
        { command::kPerspective, kPerspectiveValue, 0 },
        { command::kAlternativeMouse, kMouseValue, 1 },
        { command::kFlatShading, kFlatValue, 0 },
    };
    for (const Case& c : cases) {
        // A new fixture per case starts again from the defaults, so no command sees the effect of
        // another.
        ViewFixture f;
        ASSERT_TRUE(f.View().Initialize());
        f.View().OnCommand(c.command);
        EXPECT_EQ(f.Setting(c.value), c.after) << c.value;
        EXPECT_EQ(f.View().IsChecked(c.command), c.after == 1) << c.value;
        // A second command must restore the default, which is 1 - after.
        f.View().OnCommand(c.command);
        EXPECT_EQ(f.Setting(c.value), 1 - c.after) << c.value;
    }
    // The loop covers stored values and check marks; this part covers the effects on the music and
    // the system cursor.
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    f.View().OnCommand(command::kMusic);
    EXPECT_EQ(f.music.log, (std::vector<std::string> { "start", "stop" }));
    f.View().OnCommand(command::kAlternativeMouse);
    EXPECT_FALSE(f.host.cursorArrow) << "alternative pointer: no system cursor";
    EXPECT_FALSE(f.View().WantsSystemCursor());
}

TEST(BoardViewTest, FaceCountStopsAtItsEndsWithoutWriting)
{
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    // The default level is 1, so one step down already reaches the lowest level, 0.
    f.View().OnCommand(command::kFewerFaces);
    EXPECT_EQ(f.board.Level(), 0);
    EXPECT_EQ(f.Setting(kGemValue), 0);
    // Removing the stored value makes a later write visible: if the next command wrote 0 again,
    // Setting would no longer answer -1.
    ASSERT_EQ(
        f.registry.DeleteValue(platform::RegistryRoot::CurrentUser, "Software\\Varno\\Lumo 3D\\Settings", kGemValue),
        0u);
    f.View().OnCommand(command::kFewerFaces);
    EXPECT_EQ(f.board.Level(), 0);
    EXPECT_EQ(f.Setting(kGemValue), -1) << "nothing written at the bottom";
    // Three steps lead from 0 to 3, and the other two must leave the level there.
    for (int i = 0; i < 5; ++i)
        f.View().OnCommand(command::kMoreFaces);
    EXPECT_EQ(f.board.Level(), 3);
    EXPECT_EQ(f.Setting(kGemValue), 3);
}

TEST(BoardViewTest, ScoreBlockIsPlacedByTheGreaterOfScoreAndBestAndShowsTheBest)
{
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    ASSERT_TRUE(f.board.RestorePosition(test::LineFreeFullBoard(300)));
    f.profile.WriteProfileString("Player1", "Name", "Ann");
    f.profile.WriteProfileInt("Player1", "Score", 120);
    // The entry was written to the profile behind the board's back, so the board has to read the
    // table again.
    f.board.ReadHighScores();
    const auto block = f.View().ScoreLines(640);
    // The stored best of 120 is shown although the current score of 300 is higher; the larger
    // number affects only the position.
    EXPECT_EQ(block.lines[0], "  High Score: 120");
    EXPECT_EQ(block.lines[1], "Player Score: 300");
    EXPECT_EQ(block.lines[2], "       Bonus: 0");
    EXPECT_EQ(block.lines[3], "      Tricks: 0");
    // The text has 18 characters at 12 units each, 216 in all, so the block starts at 424 of 640.
    EXPECT_EQ(block.x, 640 - 18 * 12) << "the width of \"  High Score: 300 \"";
}

TEST(BoardViewTest, FirstStartShowsAboutOnce)
{
    ViewFixture f;
    f.View().ShowAboutOnFirstStart();
    // The first call stored 0 for the first-time setting, so the second must not open the box.
    f.View().ShowAboutOnFirstStart();
    EXPECT_EQ(f.host.abouts, 1);
    EXPECT_EQ(f.Setting(kFirstTimeValue), 0);
}

TEST(BoardViewTest, RendersOnlyWhenActiveOrPaintedAndNotWhenMinimised)
{
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    // The frame-rate text serves as the probe here: it stays empty until a frame has been
    // rendered.
    f.View().OnCommand(command::kFrameRate);
    f.clock.Advance(600);
    f.View().SetActive(false);
    f.View().RenderScreen();
    EXPECT_EQ(f.View().FrameRateText(), "") << "inactive: no frame";
    // The argument marks a paint request, which must render even though the view is inactive.
    f.View().RenderScreen(true);
    EXPECT_NE(f.View().FrameRateText(), "") << "a paint renders";
    // The view is still inactive for both calls, so the differing results come from the argument
    // alone.
    EXPECT_FALSE(f.View().OnIdle(true));
    EXPECT_TRUE(f.View().OnIdle(false));
}

TEST(BoardViewTest, AFailingHardwareDeviceFallsBackToSoftwareWithOneMessage)
{
    // The only driver has a failing hardware device and a working software device, so start-up
    // must succeed on the second.
    ViewFixture f({ FailingHardwareDriver(0x8876017C) });
    ASSERT_TRUE(f.View().Initialize());
    EXPECT_TRUE(f.View().Ready());
    EXPECT_EQ(f.host.messages,
        std::vector<std::string> {
            "There was insufficient video memory to use the hardware device!\nSwitching to software rasterizer." });
    EXPECT_FALSE(f.framework.SelectedDevice()->hardware);
}

TEST(BoardViewTest, ASoftwareDeviceFailingOnResizeLeavesTheViewEmptyAndSilent)
{
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    f.framework.SelectDefaultDriver(true);
    // The failure is planted after a successful start, so OnSize is the call that runs into it.
    // With a software device there is nothing left to fall back to.
    f.framework.SelectedDevice()->failure = 0x82000004;
    f.View().OnSize();
    EXPECT_FALSE(f.View().Ready());
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(BoardViewTest, CancellingTheDriverDialogChangesNothingAndFullScreenRestartsTheMusic)
{
    ViewFixture f;
    ASSERT_TRUE(f.View().Initialize());
    // FakeHost has no driverChoice yet, so the dialog counts as cancelled and the music must not
    // restart.
    f.View().OnCommand(command::kChangeMode);
    EXPECT_TRUE(f.View().Ready());
    EXPECT_EQ(f.music.log, std::vector<std::string> { "start" });

    f.View().OnCommand(command::kFullScreen);
    EXPECT_FALSE(f.View().Windowed());
    EXPECT_TRUE(f.host.fullScreenOpen);
    // Full screen takes its size from the display mode, not from the host's 320-wide client area.
    EXPECT_EQ(f.framework.BackBuffer()->Width(), 640u) << "the mode's size";
    EXPECT_EQ(f.music.log, (std::vector<std::string> { "start", "stop", "start" }));
    // Back to a window first, since the fake dialog expects to be opened from windowed mode.
    f.View().OnCommand(command::kFullScreen);
    EXPECT_TRUE(f.View().Windowed());
    EXPECT_FALSE(f.host.fullScreenOpen);

    // Driver 0, device 1 is the software device; together with chooseWindowed false, the dialog
    // itself now leads to full screen.
    f.host.driverChoice = { { 0, 1 } };
    f.host.chooseWindowed = false;
    f.View().OnCommand(command::kChangeMode);
    EXPECT_TRUE(f.View().Ready());
    EXPECT_FALSE(f.View().Windowed());
    EXPECT_FALSE(f.framework.SelectedDevice()->hardware);
}

TEST(BoardViewTest, LosingTheFullScreenDisplayReturnsToAWindow)
{
    auto drivers = DisplayFramework::SoftwareDrivers();
    // The display is lost after two frames, so the four renders below run past the loss and into
    // the recovery.
    drivers[0].loseDisplayAfterFrames = 2;
    ViewFixture f(drivers);
    ASSERT_TRUE(f.View().Initialize());
    f.View().OnCommand(command::kFullScreen);
    ASSERT_FALSE(f.View().Windowed());
    for (int i = 0; i < 4; ++i)
        f.View().RenderScreen();
    EXPECT_TRUE(f.View().Windowed());
    EXPECT_TRUE(f.View().Ready());
}

TEST(BoardViewTest, AFatalDisplayErrorAtStartUpIsShownOnceAndKeepsTheSavedGame)
{
    auto drivers = DisplayFramework::SoftwareDrivers();
    // Leaves the former device 1 as the sole device, so no fallback remains. The braces copy it
    // before the old list is replaced.
    drivers[0].devices = { drivers[0].devices[1] };
    drivers[0].devices[0].failure = 0x82000005;
    ViewFixture f(drivers);
    const auto saved = FormatSavedGame(test::LineFreeFullBoard(42));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Initialize runs.
    std::ofstream(f.folder.File("Lumo.sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
    EXPECT_FALSE(f.View().Initialize());
    EXPECT_EQ(f.host.messages, std::vector<std::string> { "No ZBuffer!" });
    EXPECT_EQ(f.host.quits, 1);
    // An unchanged size shows that the failed start neither removed nor truncated the saved game.
    EXPECT_EQ(std::filesystem::file_size(f.folder.File("Lumo.sav")), saved.size());
}

TEST(BoardViewTest, DisplayErrorsHaveTheirMessages)
{
    EXPECT_EQ(DisplayErrorMessage(0x8007000E, ErrorKind::Fatal), "Not enough memory!");
    EXPECT_EQ(DisplayErrorMessage(0x82000009, ErrorKind::Fatal), "Bad display mode!");
    // A code without a text of its own gets the general message.
    EXPECT_EQ(DisplayErrorMessage(0x12345678, ErrorKind::Fatal), "Application error");
    // The fallback kind appends a second line to the same error text.
    EXPECT_EQ(DisplayErrorMessage(0x8200000C, ErrorKind::FallingBackToSoftware),
        "No render target!\nSwitching to software rasterizer.");
}

} // namespace
} // namespace puzzle
