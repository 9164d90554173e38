/*
 * Drives the application's main loop and its start-up on a test platform whose clock, window,
 * registry and message box are under the tests' control. A test puts screens on the global list,
 * picks one with SwitchToScreen, queues window messages for given times and calls Run, which goes
 * on until the state becomes kStateQuit or a quit message arrives. The screens note the engine's
 * time values in each Update, and the test reads them afterwards. The folder tests store registry
 * values first, then call ReadRegistry and SetDataFolders in that order. Much of the state is
 * global, so it must be set before Run.
 */
#include "engine/app/Application.h"

#include "engine/app/ApplicationState.h"
#include "engine/app/VolumeKeys.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/testing/FakeNetService.h"
#include "engine/testing/InputTestSupport.h"
#include "engine/testing/TestPlatform.h"
#include "platform/process/ModulePath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

using platform::WindowMessage;
namespace wm = platform::wm;

TEST(FrameClock, FrameFactor)
{
    struct Case {
        std::uint32_t elapsed;
        float rate;
        float factor;
    };
    // The factor is elapsed * rate / 1000 held between 1 and 2.5: 100 ms at 17 give 1.7, 40 ms
    // give 0.68 and are raised to 1, 200 ms give 3.4 and are cut to 2.5. A rate that is not a
    // number must end at the lower bound and not spread into the movement.
    const Case cases[] = {
        { 100, 17.0f, 1.7f },
        { 40, 17.0f, 1.0f },
        { 200, 17.0f, 2.5f },
        { 0xFFFFFFFF, 15.0f, 2.5f }, // the first frame after start or a pause
        { 100, NAN, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_FLOAT_EQ(ComputeFrameFactor(c.elapsed, c.rate), c.factor);
    }
    SetFrameRate(17.0f);
    // 1000 / 17 is 58.8; the fraction is dropped, as the loop compares whole milliseconds.
    EXPECT_EQ(static_cast<std::uint32_t>(FramePeriod), 58u);
    SetFrameRate(kEngineFrameRate);
    EXPECT_EQ(static_cast<std::uint32_t>(FramePeriod), 66u);
}

// A screen that records what the main loop shows it and ends the loop after a number of frames.
class RecordingScreen : public Menu {
public:
    // With quitAfter left at 0 the screen never ends the loop by itself, and the test needs a hook
    // or a window message to do so.
    RecordingScreen(const char* name, int quitAfter = 0)
        : Menu(name)
        , quitAfter_(quitAfter)
    {
    }
    struct Seen {
        std::uint32_t currentTime, frameTime, modeTime;
        float factor;
    };
    void Activate() override { ++activations; }
    void Deactivate() override
    {
        ++deactivations;
        Menu::Deactivate();
    }
    void Update() override
    {
        // The entry is stored before the hook runs, so inside onUpdate seen.size() is the number
        // of the present frame, counted from 1.
        seen.push_back({ CurrentTime, FrameTime, ModeTime, FrameFactor });
        if (onUpdate)
            onUpdate(*this);
        if (quitAfter_ && static_cast<int>(seen.size()) == quitAfter_)
            SetApplicationState(kStateQuit);
    }
    std::vector<Seen> seen;
    std::function<void(RecordingScreen&)> onUpdate;
    int activations = 0;
    int deactivations = 0;

private:
    int quitAfter_;
};

class MainLoopTest : public ::testing::Test {
protected:
    RecordingScreen& AddScreen(const char* name, int quitAfter = 0)
    {
        // The list holds the bare pointer and the tests never delete the screen; SwitchToScreen
        // finds it there by its name.
        auto* screen = new RecordingScreen(name, quitAfter);
        ScreenList().Append(screen);
        return *screen;
    }

    // Runs the main loop on the run screen, the window losing the focus at 100 ms and regaining it
    // at 1000 ms.
    void RunWithFocusLostFrom100To1000()
    {
        SwitchToScreen(nullptr, "MODE_RUN");
        // The global is set only around Run, because it points to a member of the fixture and must
        // not outlive it.
        TheApplication = &application;
        // The first parameter of the activation message tells the direction: 0 for losing the
        // focus, 1 for getting it back.
        env.window->At(100, { wm::kActivateApp, 0, 0 });
        env.window->At(1000, { wm::kActivateApp, 1, 0 });
        application.Run();
        TheApplication = nullptr;
    }

    test::TestPlatform env;
    Application application;
};

TEST_F(MainLoopTest, LimiterComparesWholeMilliseconds)
{
    for (const float rate : { kEngineFrameRate, 17.0f }) {
        SCOPED_TRACE(rate);
        SetFrameRate(rate);
        // The previous round's screen left the state at kStateQuit, so it has to be running again
        // before the next Run.
        ApplicationState = kStateRunning;
        // Both rounds use the same screen name; clearing the list makes sure that the lookup finds
        // this round's screen.
        ScreenList().Clear();
        RecordingScreen& screen = AddScreen("MODE_RUN", 6);
        ASSERT_TRUE(SwitchToScreen(nullptr, "MODE_RUN"));
        application.Run();
        ASSERT_EQ(screen.seen.size(), 6u);
        const std::uint32_t period = rate == 17.0f ? 58 : 66;
        // The comparison starts with the third frame, since the start of the loop disturbs the
        // spacing and the frame time of the first ones.
        for (std::size_t i = 2; i < screen.seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(screen.seen[i].currentTime - screen.seen[i - 1].currentTime, period);
            EXPECT_EQ(screen.seen[i].frameTime, period);
            // A period cut to whole milliseconds is a little short, for example 58 * 17 / 1000 =
            // 0.986, so the lower bound makes the factor 1 here.
            EXPECT_FLOAT_EQ(screen.seen[i].factor, ComputeFrameFactor(period, rate));
        }
    }
}

// The test's manual clock, on which the main loop's idling passes the time asked for, as a sleep
// would; the idle times are kept.
class IdlingClock final : public platform::Clock {
public:
    explicit IdlingClock(platform::ManualClock& clock)
        : clock_(clock)
    {
    }
    std::uint32_t Milliseconds() override { return clock_.Milliseconds(); }
    void Sleep(std::uint32_t milliseconds) override { clock_.Sleep(milliseconds); }
    // Moving the manual clock by the full request makes one idle call end just when the loop
    // asked. Each request is kept so that the test can check the amount as well as the effect.
    void Idle(std::uint32_t milliseconds) override
    {
        idled.push_back(milliseconds);
        clock_.Advance(milliseconds);
    }
    std::vector<std::uint32_t> idled;

private:
    platform::ManualClock& clock_;
};

TEST_F(MainLoopTest, SleepsUntilTheNextFrameIsDue)
{
    // The manual clock is kept alive here while another takes its place. Moving the owner does not
    // move the object, so env.clock still points to it and the new clock can wrap it.
    std::unique_ptr<platform::Clock> manual = std::move(env.platform.clock);
    auto idling = std::make_unique<IdlingClock>(*env.clock);
    // Taken before the owner is moved into the platform, as idling is empty after that.
    IdlingClock& clock = *idling;
    env.platform.clock = std::move(idling);
    SetFrameRate(17.0f);
    ApplicationState = kStateRunning;
    RecordingScreen& screen = AddScreen("MODE_RUN", 6);
    ASSERT_TRUE(SwitchToScreen(nullptr, "MODE_RUN"));
    application.Run();
    // Puts the manual clock back and keeps the idling one until the end of the test, because its
    // list is still read below.
    const std::unique_ptr<platform::Clock> idled = std::exchange(env.platform.clock, std::move(manual));
    // Each look at the window's queue takes a millisecond: after each frame the loop finds the next
    // one not yet due, sleeps the rest of the period and runs it, instead of looking 58 times.
    ASSERT_EQ(screen.seen.size(), 6u);
    // One look of 1 ms, 57 ms of idling and one more look of 1 ms make 59, one more than the
    // period of 58.
    for (std::size_t i = 2; i < screen.seen.size(); ++i)
        EXPECT_EQ(screen.seen[i].currentTime - screen.seen[i - 1].currentTime, 59u);
    // The right-hand side takes its length from the list itself, so this says that each idle
    // lasted 57 ms. The next check makes sure that the list is not nearly empty: six frames have
    // five gaps between them.
    EXPECT_EQ(clock.idled, std::vector<std::uint32_t>(clock.idled.size(), 57u));
    EXPECT_GE(clock.idled.size(), 5u);
}

TEST_F(MainLoopTest, ASwitchToNoScreenOrAnUnknownOneKeepsTheRunningScreen)
{
    RecordingScreen& menu = AddScreen("MENU_MAIN", 4);
    std::vector<bool> answers;
    menu.onUpdate = [&](RecordingScreen& self) {
        if (self.seen.size() == 2) {
            // No screen of this name was added in this test, so the switch is refused, as is the
            // one without a name. Two more frames must then follow on the same screen.
            answers.push_back(SwitchToScreen(&self, "MODE_RUN"));
            answers.push_back(SwitchToScreen(&self, nullptr));
        }
    };
    SwitchToScreen(nullptr, "MENU_MAIN");
    env.clock->Set(1000);
    application.Run();
    EXPECT_EQ(answers, (std::vector<bool> { false, false }));
    EXPECT_EQ(menu.seen.size(), 4u);
    EXPECT_EQ(menu.deactivations, 0);
    EXPECT_EQ(CurrentScreen, &menu);
}

TEST_F(MainLoopTest, PendingScreenIsAdoptedAtTheStartOfTheNextFrame)
{
    RecordingScreen& menu = AddScreen("MENU_MAIN");
    RecordingScreen& run = AddScreen("MODE_RUN", 3);
    std::vector<std::string> order;
    menu.onUpdate = [&](RecordingScreen& self) {
        if (self.seen.size() == 2) {
            // The call only notes the wish. The running Update goes on to its end, and that is
            // what the order of the two entries proves.
            SwitchToScreen(&self, "MODE_RUN");
            order.push_back("menu finished its frame");
        }
    };
    run.onUpdate = [&](RecordingScreen& self) {
        if (self.seen.size() == 1)
            order.push_back("run");
    };
    SwitchToScreen(nullptr, "MENU_MAIN");
    // With the clock at 1000, a mode time of 0 on the new screen can only come from the switch and
    // not from a clock that still stands at zero.
    env.clock->Set(1000);
    application.Run();
    ASSERT_EQ(menu.seen.size(), 2u);
    EXPECT_EQ(menu.deactivations, 1);
    EXPECT_EQ(run.activations, 1);
    EXPECT_EQ(order, (std::vector<std::string> { "menu finished its frame", "run" }));
    ASSERT_EQ(run.seen.size(), 3u);
    // The first frame after a switch counts as if no time had passed: frame time 0 and the lowest
    // factor. Mode time starts anew and reaches 66, one period, in the second frame.
    EXPECT_EQ(run.seen[0].factor, 1.0f);
    EXPECT_EQ(run.seen[0].frameTime, 0u);
    EXPECT_EQ(run.seen[0].modeTime, 0u);
    EXPECT_EQ(run.seen[1].modeTime, 66u);
    EXPECT_EQ(CurrentScreen, &run);
}

TEST_F(MainLoopTest, PausedApplicationOnlyPumpsMessages)
{
    RecordingScreen& screen = AddScreen("MODE_RUN");
    std::vector<std::uint32_t> states;
    screen.onUpdate = [&](RecordingScreen& self) {
        states.push_back(ApplicationState);
        if (self.seen.size() == 4)
            SetApplicationState(kStateQuit);
    };
    RunWithFocusLostFrom100To1000();
    ASSERT_EQ(screen.seen.size(), 4u);
    // One frame at 66, none while paused from 100, then the first frame after the activation at
    // 1000, whose frame time runs from the last frame before the pause.
    EXPECT_EQ(screen.seen[0].currentTime, 66u);
    // The loop may run this frame on waking or up to one period later, so a range is checked and
    // not an exact time.
    EXPECT_GE(screen.seen[1].currentTime, 1000u);
    EXPECT_LT(screen.seen[1].currentTime, 1000u + 66u);
    // More than 900 ms lie between the two frames, far above the upper bound of the factor, so the
    // pause cannot make things jump by its full length.
    EXPECT_FLOAT_EQ(screen.seen[1].factor, 2.5f);
    EXPECT_EQ(states, (std::vector<std::uint32_t>(4, kStateRunning)));
}

// While paused the network's links are kept alive, and no message is taken from them.
TEST_F(MainLoopTest, PausedApplicationKeepsTheNetworkLinksAlive)
{
    test::FakeNetService* net = nullptr;
    test::UseFakeNetService(env, net);
    net->inbox.push_back({ 2, 1, { 1, 2, 3 } });
    RecordingScreen& screen = AddScreen("MODE_RUN");
    screen.onUpdate = [](RecordingScreen& self) {
        // The first frame comes before the pause and the second after it, so the whole pause lies
        // inside the run.
        if (self.seen.size() == 2)
            SetApplicationState(kStateQuit);
    };
    RunWithFocusLostFrom100To1000();
    EXPECT_GT(net->linksKept, 5) << "once a pass while paused from 100 to 1000 ms";
    EXPECT_EQ(net->receives, 0);
    EXPECT_EQ(net->inbox.size(), 1u) << "what came meanwhile waits";
}

TEST_F(MainLoopTest, QuitMessageEndsRun)
{
    AddScreen("MODE_RUN");
    SwitchToScreen(nullptr, "MODE_RUN");
    env.window->At(500, { wm::kQuit, 0, 0 });
    application.Run();
    // The screen has no quit count, so only the message can have ended the loop, and not before
    // its time.
    EXPECT_GE(env.clock->Milliseconds(), 500u);

    application.SetError(kErrorUnspecified);
    const std::uint32_t before = env.clock->Milliseconds();
    application.Run(); // returns at once while the error word is set
    // Even one look at the window's queue would move the clock by a millisecond, so an unchanged
    // time shows that the loop was not entered.
    EXPECT_EQ(env.clock->Milliseconds(), before);
}

TEST(MainLoopKeysTest, HeldVolumeKeysOfTheKeyboardDeviceStepEveryFrame)
{
    // F3 is held on the keyboard device for ten frames; F5 only reaches the window's key state,
    // which the main loop no longer reads.
    test::InputRig rig("60 keydown F3\n" + std::to_string(60 + 66 * 10) + " keyup F3\n");
    rig.test.window->At(60, { wm::kKeyDown, platform::vk::kF1 + 4, 0 });
    Application application;
    auto* screen = new RecordingScreen("MODE_RUN", 12);
    ScreenList().Append(screen);
    SwitchToScreen(nullptr, "MODE_RUN");
    float effects = 0.5f;
    int music = 0;
    VolumeKeyHook = [&](MasterVolume volume, float step) {
        if (volume == MasterVolume::Effects)
            effects = std::clamp(effects + step, 0.0f, 1.0f);
        else if (volume == MasterVolume::Music)
            ++music;
    };
    application.Run();
    EXPECT_EQ(screen->seen.size(), 12u);
    EXPECT_FLOAT_EQ(effects, 1.0f);
    EXPECT_EQ(music, 0);
}

TEST_F(MainLoopTest, CloseAsksTheApplication)
{
    struct Refusing : Application {
        bool ConfirmClose() override
        {
            ++asked;
            // The refusal keeps the application open, so the loop would go on for good on a screen
            // without a quit count; setting the state ends it after the question was asked.
            SetApplicationState(kStateQuit);
            return false;
        }
        int asked = 0;
    } refusing;
    AddScreen("MODE_RUN");
    SwitchToScreen(nullptr, "MODE_RUN");
    TheApplication = &refusing;
    env.window->At(200, { wm::kClose, 0, 0 });
    refusing.Run();
    TheApplication = nullptr;
    EXPECT_EQ(refusing.asked, 1);
    EXPECT_EQ(ApplicationState, kStateQuit);
}

class FoldersTest : public ::testing::Test {
protected:
    // Stores an installation the way ReadRegistry looks for it, in two stages: the Publisher value
    // under a fixed key names the second key, so publisher "P" leads to SOFTWARE\P\Test\1.0, which
    // holds the paths and the type. An ASSERT that fails here leaves only this helper, not the
    // calling test.
    void Install(const std::string& publisher, const std::string& cdrom, const std::string& path, std::uint32_t type)
    {
        auto& store = env.platform.registry;
        const auto root = platform::RegistryRoot::LocalMachine;
        ASSERT_EQ(store.WriteString(root, "SOFTWARE\\Tessaron Studios\\Test", "Publisher", publisher), 0u);
        const std::string key = "SOFTWARE\\" + publisher + "\\Test\\1.0";
        ASSERT_EQ(store.WriteString(root, key, "CDROM", cdrom), 0u);
        ASSERT_EQ(store.WriteString(root, key, "PATH", path), 0u);
        ASSERT_EQ(store.WriteDword(root, key, "SETUP", type), 0u);
    }

    test::TestPlatform env;
    Application application;
};

TEST_F(FoldersTest, InstallTypesPlaceTheFolders)
{
    struct Case {
        std::uint32_t type;
        const char* art;
        const char* audio;
        const char* movies;
    };
    // The type decides which folders come from the disc: with 1 and 2 all three, with 3 only the
    // movies, with 4 none.
    const Case cases[] = {
        { 1, "D:\\Art\\", "D:\\Audio\\", "D:\\Video\\" },
        { 2, "D:\\Art\\", "D:\\Audio\\", "D:\\Video\\" },
        { 3, "C:\\Game\\Art\\", "C:\\Game\\Audio\\", "D:\\Video\\" },
        { 4, "C:\\Game\\Art\\", "C:\\Game\\Audio\\", "C:\\Game\\Video\\" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each round overwrites the same values, so only the type differs between them.
        Install("Publisher Inc", "D:", "C:\\Game", c.type); // without the final separators
        application.ReadRegistry();
        EXPECT_EQ(CdRomPath, "D:\\");
        EXPECT_EQ(InstallPath, "C:\\Game\\");
        EXPECT_EQ(application.InstallType, c.type);
        application.SetDataFolders();
        EXPECT_EQ(ArtFolder, c.art);
        EXPECT_EQ(TextureFolder, c.art);
        EXPECT_EQ(AudioFolder, c.audio);
        EXPECT_EQ(MoviesFolder, c.movies);
        EXPECT_EQ(DataFolder, "C:\\Game\\Data\\");
        EXPECT_EQ(DataRawFolder, "C:\\Game\\DataRaw\\");
        EXPECT_EQ(SavesFolder, "C:\\Game\\Data\\");
    }
}

TEST_F(FoldersTest, WithoutRegistryEverythingLiesUnderTheProgram)
{
    application.RegisterWindowClass();
    EXPECT_EQ(application.InstallType, Application::kDefaultInstallType);
    application.Configure();
    application.ReadRegistry();
    application.SetDataFolders();
    EXPECT_EQ(InstallPath, platform::ModuleFolder());
    EXPECT_EQ(MoviesFolder, platform::ModuleFolder() + "Video\\");
    // An empty registry is accepted without a message, unlike the case further below where the
    // publisher is known but its PATH is gone.
    EXPECT_TRUE(env.messageBox->shown.empty());
}

// An application whose data folder lies in a folder that is not there.
class MisplacedApplication final : public Application {
public:
    explicit MisplacedApplication(std::string folder)
        : folder_(std::move(folder))
    {
    }
    // Setting the folder in this override lets Activate itself meet the missing folder, with no
    // registry values needed.
    void Configure() override { DataFolder = folder_ + "Data\\"; }

private:
    std::string folder_;
};

TEST_F(FoldersTest, MissingDataTreeIsFatalAndNamed)
{
    const std::string missing = (env.folder.Path() / "moved away").string() + "/";
    MisplacedApplication misplaced(missing);
    // On the test platform a fatal error throws ProcessExited instead of ending the process, so
    // the message box can be examined afterwards.
    EXPECT_THROW(misplaced.Activate(), test::ProcessExited);
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    // The folder was set with a backslash at its end, and the message is expected to name it with
    // a slash.
    EXPECT_EQ(env.messageBox->shown[0].text, Application::kNoDataTree + missing + "Data/");
}

TEST_F(FoldersTest, InvalidInstallTypeAndMissingValuesAreFatal)
{
    Install("P", "D:\\", "C:\\", 7);
    // Reading accepts the unknown type 7; it is only refused when SetDataFolders has to choose
    // folders by it.
    application.ReadRegistry();
    EXPECT_THROW(application.SetDataFolders(), test::ProcessExited);
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    EXPECT_EQ(env.messageBox->shown[0].text, Application::kInvalidInstallType);

    ASSERT_EQ(
        env.platform.registry.DeleteValue(platform::RegistryRoot::LocalMachine, "SOFTWARE\\P\\Test\\1.0", "PATH"), 0u);
    EXPECT_THROW(application.ReadRegistry(), test::ProcessExited);
    // The box of the first error is still on the list, so the newest entry is the one to compare.
    EXPECT_EQ(env.messageBox->shown.back().text, "Can't find registry entry PATH");
}

TEST_F(FoldersTest, FailedWindowClassGoesToTheErrorWord)
{
    env.window->registerResult = 1410;
    application.RegisterWindowClass();
    // A class that cannot be registered ends nothing at this point: the window's result code is
    // kept as the error word, and Run returns at once while that is set.
    EXPECT_EQ(application.GetError(), 1410u);
}

} // namespace
} // namespace engine
