/*
 * Runs one dialog through opening, three updates and closing, and checks that no update reports a
 * cancel and that a text repeated straight away is written to the stream once.
 */
#include "platform/progress/headless/HeadlessProgressDialog.h"

#include <gtest/gtest.h>
#include <sstream>

namespace platform {
namespace {

TEST(HeadlessProgressDialog, WritesTheHeadingAndEachNewTextAndNeverCancels)
{
    std::ostringstream out;
    headless::HeadlessProgressDialog dialog(out);
    dialog.Open("Heading");
    EXPECT_FALSE(dialog.Update(1, "first"));
    EXPECT_FALSE(dialog.Update(2, "first")); // the same text again is not repeated
    EXPECT_FALSE(dialog.Update(3, "second"));
    dialog.Close();
    EXPECT_EQ(out.str(), "Heading\nfirst\nsecond\n");
}

} // namespace
} // namespace platform
