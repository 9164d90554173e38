/*
 * Checks which display options the command line switches set, and runs the program entry from
 * start-up to exit on a test platform. RunEntry gives WinMain a factory for a scripted
 * application, which either quits or reports an error when activated, and turns the exit exception
 * into a status to compare. What the application saw is kept in static fields, because the object
 * is already deleted when a test looks. Queued message box answers decide whether a failed start
 * is tried again.
 */
#include "engine/app/WinMain.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/CommandLine.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/DisplayOptions.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::MessageAnswer;

TEST(CommandLine, Switches)
{
    struct Case {
        const char* line;
        bool windowed, primary, lowResolution, rasteriser;
        std::uint32_t renderMode;
    };
    // A letter counts only straight after a slash: "/ M" and "w l /" leave all four flags false.
    // In "/1/q" the 1 takes effect though no blank follows it, and q changes none of these fields.
    const Case cases[] = {
        { "/w /L", true, true, true, false, kRenderHardware },
        { "/ M", false, false, false, false, kRenderHardware }, // a piece that starts with a blank
        { "/Mxyz", false, false, false, true, kRenderEmulation }, // letters after the first are ignored
        { "/s", false, false, false, false, kRenderEmulation },
        { "/1/q", false, true, false, false, kRenderHardware },
        { "w l /", false, false, false, false, kRenderHardware },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The options are global, so each row starts from defaults; otherwise windowed from the
        // first row could still be true in the second.
        TheDisplayOptions = {};
        ParseCommandLine(c.line);
        EXPECT_EQ(TheDisplayOptions.windowed, c.windowed);
        EXPECT_EQ(TheDisplayOptions.preferPrimaryDriver, c.primary);
        EXPECT_EQ(TheDisplayOptions.lowResolution, c.lowResolution);
        EXPECT_EQ(TheDisplayOptions.useRasteriser, c.rasteriser);
        EXPECT_EQ(TheDisplayOptions.renderMode, c.renderMode);
    }
    TheDisplayOptions = {};
}

// Records what the entry's loop does with it; fails its first start-up when asked to.
class ScriptedApplication : public Application {
public:
    ~ScriptedApplication() override { pointerWhenDeleted = TheApplication; }
    void Activate() override
    {
        errorSeenByActivate.push_back(GetError());
        // The call has already been recorded above, so a size of 1 means the first one. The list
        // is static and counts across objects, so a retry succeeds even on a new application.
        if (failFirst && errorSeenByActivate.size() == 1)
            SetError(kErrorFileNotFound);
        if (!HasError())
            SetApplicationState(kStateQuit);
    }
    void Configure() override { }

    bool failFirst = false;
    static inline std::vector<ErrorCode> errorSeenByActivate;
    static inline Application* pointerWhenDeleted = nullptr;
};

class WinMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.folder.Write("DATA/KaLibFac.txt", "2007 File\n");
        env.folder.Write("DATA/KaAppFac.txt", "");
    }

    int RunEntry(bool failFirst)
    {
        ScriptedApplication::errorSeenByActivate.clear();
        // The value 1 is never dereferenced; it tells a destructor that did not run from one that
        // ran with a null TheApplication.
        ScriptedApplication::pointerWhenDeleted = reinterpret_cast<Application*>(1);
        ProgramEntry entry { "Entry Test", [failFirst] {
                                auto* application = new ScriptedApplication();
                                application->failFirst = failFirst;
                                return application;
                            } };
        try {
            WinMain(env.platform, "/w", entry);
        } catch (const test::ProcessExited& exited) {
            return exited.status;
        }
        // Reached only when WinMain returns without exiting the process, so a test that expects 0
        // also proves the exit.
        return -1;
    }

    test::TestPlatform env;
};

TEST_F(WinMainTest, CleanRunEndsWithStatusZero)
{
    EXPECT_EQ(RunEntry(false), 0);
    EXPECT_EQ(ProgramTitle, "Entry Test");
    EXPECT_TRUE(TheDisplayOptions.windowed);
    EXPECT_EQ(ScriptedApplication::errorSeenByActivate.size(), 1u);
    EXPECT_EQ(ScriptedApplication::pointerWhenDeleted, nullptr); // cleared before the delete
    EXPECT_EQ(TheApplication, nullptr);
    EXPECT_TRUE(env.messageBox->shown.empty());
}

TEST_F(WinMainTest, RetryClearsTheErrorBeforeTheNextRound)
{
    env.messageBox->answers = { MessageAnswer::Retry };
    EXPECT_EQ(RunEntry(true), 0);
    // Two entries mean two rounds, and the second kNoError shows that the first round's error was
    // gone by then.
    EXPECT_EQ(ScriptedApplication::errorSeenByActivate, (std::vector<ErrorCode> { kNoError, kNoError }));
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    EXPECT_EQ(env.messageBox->shown[0].buttons, platform::MessageButtons::RetryCancel);
}

TEST_F(WinMainTest, CancelEndsWithAFailureStatus)
{
    env.messageBox->answers = { MessageAnswer::Cancel };
    EXPECT_EQ(RunEntry(true), ErrorBox::kFatalExitStatus);
    EXPECT_EQ(ScriptedApplication::errorSeenByActivate.size(), 1u);
}

TEST_F(WinMainTest, FailedWindowClassIsFatal)
{
    env.window->registerResult = 1410;
    EXPECT_EQ(RunEntry(false), ErrorBox::kFatalExitStatus);
    // The application is never activated, so the failure ends the run before the first round.
    EXPECT_TRUE(ScriptedApplication::errorSeenByActivate.empty());
}

TEST_F(WinMainTest, SecondStartRaisesTheFirstAndReturns)
{
    ASSERT_TRUE(env.platform.instance.Acquire("Entry Test"));
    platform::SingleInstance second(env.platform.registry.Path());
    EXPECT_FALSE(second.Acquire("Entry Test"));
    test::TestPlatform other;
    // A platform with the same registry file is the same installation.
    platform::Platform samePlace(platform::Environment(
        std::map<std::string, std::string> { { "PLATFORM_REGISTRY", env.platform.registry.Path() } }));
    samePlace.window = std::make_unique<test::TickingWindow>(*other.clock);
    // Here WinMain returns 0 itself instead of exiting the process; no catch stands around it, so
    // an exit would fail the test.
    EXPECT_EQ(WinMain(samePlace, "", { "Entry Test", [] { return new ScriptedApplication(); } }), 0);
    EXPECT_TRUE(env.platform.instance.RaiseRequested());
}

} // namespace
} // namespace engine
