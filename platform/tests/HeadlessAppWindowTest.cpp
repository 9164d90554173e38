/*
 * Tests a window without a screen that is driven by a script of timed events, together with the
 * clocks and the single-instance check it works with. A script's text is parsed into events, and
 * PeekMessage hands them out one at a time once the clock has reached them. The tests set the
 * clock by hand, so nothing here waits for real time.
 */
#include "platform/window/headless/HeadlessAppWindow.h"

#include "platform/process/SingleInstance.h"
#include "platform/tests/InputScriptText.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::headless::HeadlessAppWindow;
using platform::headless::InputScript;
using platform::test::ParseScriptText;

TEST(InputScript, ParsesEventsAndReportsBadLines)
{
    std::vector<std::string> errors;
    const InputScript script = ParseScriptText("# a run\n"
                                               "100 deactivate\n"
                                               "\n"
                                               "200 activate\n"
                                               "300 keydown f3\n"
                                               "350 keyup 0x72\n"
                                               "50 close\n"
                                               "abc close\n"
                                               "400 jump\n"
                                               "400 keydown NOKEY\n"
                                               "400 close now\n",
        errors);
    struct Expected {
        std::uint32_t time, message, wParam;
    };
    // Sorted by time, not by line: the close at 50 stands seventh in the text but comes first. The
    // key name f3 and the number 0x72 give the same key.
    const Expected expected[] = {
        { 50, wm::kClose, 0 },
        { 100, wm::kActivateApp, 0 },
        { 200, wm::kActivateApp, 1 },
        { 300, wm::kKeyDown, 0x72 },
        { 350, wm::kKeyUp, 0x72 },
    };
    // Must stop the test on a difference, as the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(script.Events().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.Events()[i].time, expected[i].time);
        EXPECT_EQ(script.Events()[i].message.message, expected[i].message);
        EXPECT_EQ(script.Events()[i].message.wParam, expected[i].wParam);
    }
    // Line numbers count comments and blank lines too, and a bad line does not stop the lines
    // around it from being read.
    EXPECT_EQ(errors,
        (std::vector<std::string> { "line 8: expected a time in milliseconds", "line 9: unknown event",
            "line 10: unknown key", "line 11: unexpected argument" }));
}

TEST(HeadlessAppWindow, DeliversEventsWhenDueAndTracksKeys)
{
    std::vector<std::string> errors;
    ManualClock clock;
    HeadlessAppWindow window(clock, ParseScriptText("10 keydown F2\n20 keyup F2\n20 close\n", errors), nullptr);
    window.PostQuitMessage(0);
    WindowMessage message;
    ASSERT_TRUE(window.PeekMessage(message)); // posted messages first
    EXPECT_EQ(message.message, wm::kQuit);
    EXPECT_FALSE(window.PeekMessage(message));
    clock.Set(10);
    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_EQ(message.message, wm::kKeyDown);
    // The key after F1, which is the F2 of the script.
    EXPECT_TRUE(window.IsKeyDown(vk::kF1 + 1));
    EXPECT_FALSE(window.PeekMessage(message));
    // Jumps past both events at 20. They still come one per call, in the order of the script.
    clock.Set(25);
    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_FALSE(window.IsKeyDown(vk::kF1 + 1));
    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_EQ(message.message, wm::kClose);
}

TEST(SingleInstance, SecondStartAsksTheFirstToRaise)
{
    const std::string scope = "test-scope-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    SingleInstance first(scope);
    SingleInstance second(scope);
    SingleInstance elsewhere(scope + "-other");
    // The first to acquire the name holds it: a second try in the same scope fails, while another
    // scope has a holder of its own.
    ASSERT_TRUE(first.Acquire("Program"));
    EXPECT_FALSE(second.Acquire("Program"));
    EXPECT_TRUE(elsewhere.Acquire("Program"));
    EXPECT_FALSE(first.RaiseRequested());
    EXPECT_TRUE(second.RequestRaise("Program"));

    std::FILE* log = std::tmpfile();
    ManualClock clock;
    HeadlessAppWindow window(clock, {}, log);
    window.SetSingleInstance(&first);
    WindowMessage message;
    // No message is due, but this call also looks for a request to raise the window, carries it
    // out and logs it.
    EXPECT_FALSE(window.PeekMessage(message));
    // Going back to the start is also what allows reading from a stream that was just written.
    std::rewind(log);
    char text[64] = {};
    EXPECT_NE(std::fgets(text, sizeof text, log), nullptr);
    std::fclose(log);
    EXPECT_STREQ(text, "[window] raised\n");
    // The window has used up the request, so it is raised once for each request.
    EXPECT_FALSE(first.RaiseRequested());
}

TEST(FixedStepClock, EveryReadingMovesOn)
{
    // A reading returns the time and then adds the step: 0, then 16, which leaves 32; sleeping 100
    // makes it 132.
    FixedStepClock clock(16);
    EXPECT_EQ(clock.Milliseconds(), 0u);
    EXPECT_EQ(clock.Milliseconds(), 16u);
    clock.Sleep(100);
    EXPECT_EQ(clock.Milliseconds(), 132u);
}

} // namespace
