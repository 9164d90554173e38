/*
 * Checks what an error box answers for each button and when it ends the program. The test platform
 * supplies the pressed button in advance and turns the end of the process into an exception, so
 * the fatal paths can be observed from inside a test. A replaced handler comes before the
 * platform's box and before the fatal rule.
 */
#include "engine/core/ErrorBox.h"

#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::MessageAnswer;

// A stop box is fatal on OK, Cancel and Abort, but Retry and Ignore let the program go on. In the
// other boxes even Cancel only gives an answer, 2.
TEST(ErrorBox, AnswersAndFatalPaths)
{
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint32_t flags;
        MessageAnswer pressed;
        int answer; // -1: the program ends
    };
    const Case cases[] = {
        { "stop, OK only", ErrorBox::kStop, ErrorBox::kOk, MessageAnswer::Ok, -1 },
        { "stop, Retry", ErrorBox::kStop, ErrorBox::kRetryCancel, MessageAnswer::Retry, 1 },
        { "stop, Cancel", ErrorBox::kStop, ErrorBox::kRetryCancel, MessageAnswer::Cancel, -1 },
        { "warning, OK", 0x30, ErrorBox::kOk, MessageAnswer::Ok, 1 },
        { "warning, Cancel", 0x30, 1, MessageAnswer::Cancel, 2 },
        { "question, Yes", 0x20, 4, MessageAnswer::Yes, 1 },
        { "question, No", 0x20, 4, MessageAnswer::No, 0 },
        { "stop, Ignore", ErrorBox::kStop, 2, MessageAnswer::Ignore, 0 },
        { "stop, Abort", ErrorBox::kStop, 2, MessageAnswer::Abort, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each case, so that no answer or shown box is carried over.
        test::TestPlatform env;
        env.messageBox->answers = { c.pressed };
        bool ended = false;
        bool tornDown = false;
        Engine::SetTeardown([&] { tornDown = true; });
        // No case expects -2, so a value that was never assigned cannot pass for an answer.
        int answer = -2;
        try {
            answer = ErrorBox::Show(c.type, c.flags, "text");
        } catch (const test::ProcessExited& exited) {
            ended = true;
            EXPECT_EQ(exited.status, ErrorBox::kFatalExitStatus);
        }
        EXPECT_EQ(ended, c.answer == -1);
        // The teardown belongs to the fatal path: it has run exactly when the program ended.
        EXPECT_EQ(tornDown, ended);
        if (!ended) {
            EXPECT_EQ(answer, c.answer);
        }
    }
}

TEST(ErrorBox, ReplacedHandlerTakesEveryBox)
{
    test::TestPlatform env;
    std::string seen;
    ErrorBox::SetHandler([&](std::uint32_t, std::uint32_t, const std::string& text) {
        seen = text;
        return 7;
    });
    // With the platform's box this combination would end the program; the handler's 7 comes back
    // unchanged instead.
    EXPECT_EQ(ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, "full screen"), 7);
    EXPECT_EQ(seen, "full screen");
    EXPECT_TRUE(env.messageBox->shown.empty());
    // An empty handler brings the platform's box back.
    ErrorBox::SetHandler(nullptr);
    env.messageBox->answers = { MessageAnswer::Retry };
    EXPECT_EQ(ErrorBox::Show(ErrorBox::kStop, ErrorBox::kRetryCancel, "x"), 1);
    EXPECT_EQ(env.messageBox->shown.size(), 1u);
}

TEST(ErrorBox, LongTextIsCut)
{
    test::TestPlatform env;
    env.messageBox->answers = { MessageAnswer::Ok };
    ErrorBox::Show(0x30, ErrorBox::kOk, std::string(5000, 'x'));
    ASSERT_EQ(env.messageBox->shown.size(), 1u);
    EXPECT_EQ(env.messageBox->shown[0].text.size(), ErrorBox::kMaxText);
}

} // namespace
} // namespace engine
