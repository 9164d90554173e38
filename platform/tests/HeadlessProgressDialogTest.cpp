#include "platform/progress/headless/HeadlessProgressDialog.h"

#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace platform {
namespace {

TEST(HeadlessProgressDialog, WritesEachTextUntilAskedToClose)
{
    std::ostringstream out;
    headless::HeadlessProgressDialog dialog(out);
    ProgressState state;
    std::thread worker([&] { dialog.Run("Heading", state); });
    state.Post(1, "first");
    state.Post(2, "second");
    state.RequestClose();
    worker.join();
    // Texts may be merged when posted faster than shown, but the last one is always written.
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("Heading\n", 0), 0u);
    EXPECT_NE(text.find("second\n"), std::string::npos);
    EXPECT_FALSE(state.Cancelled());
}

} // namespace
} // namespace platform
