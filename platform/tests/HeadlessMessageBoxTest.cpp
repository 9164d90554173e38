#include "platform/msgbox/headless/HeadlessMessageBox.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::headless::HeadlessMessageBox;

TEST(HeadlessMessageBox, AnswersFromTheScriptThenByDefault)
{
    HeadlessMessageBox box("retry, yes,OK", nullptr);
    // "retry" is offered by the first box, "yes" is not offered by the second (it takes the default),
    // "ok" answers the third, and the script is then used up.
    EXPECT_EQ(box.Show("t", "x", MessageButtons::RetryCancel, MessageIcon::Stop), MessageAnswer::Retry);
    EXPECT_EQ(box.Show("t", "x", MessageButtons::RetryCancel, MessageIcon::Stop), MessageAnswer::Cancel);
    EXPECT_EQ(box.Show("t", "x", MessageButtons::OkCancel, MessageIcon::None), MessageAnswer::Ok);
    EXPECT_EQ(box.Show("t", "x", MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::No);
}

TEST(HeadlessMessageBox, PrintsTitleTextAndAnswer)
{
    std::FILE* out = std::tmpfile();
    HeadlessMessageBox box("", out);
    box.Show("Title here", "Text %s here", MessageButtons::Ok, MessageIcon::Stop);
    std::rewind(out);
    char buf[256] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buf, n), "[message box] Title here\nText %s here\n[answer] ok\n");
}

} // namespace
