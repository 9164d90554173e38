/*
 * Checks the debug channel: its list of groups with their levels, and the way of printed text to
 * either a capture function or the debugger output. The fixture gives each test its own channel,
 * with a sink that collects what reaches the debugger. The capture function is a plain function,
 * so what it receives goes into a variable shared by the tests. The last test goes through the
 * exported functions instead, whose channel outlives the test.
 */
#include "video/debug/DebugChannel.h"

#include "video/api/Quilst32.h"

#include <gtest/gtest.h>

namespace {

using video::DebugChannel;

struct Captured {
    std::vector<std::string> texts;
    std::vector<std::uint32_t> users;
};
Captured captured;

// The value needs more than 32 bits, so a result narrowed on its way back through PrintF would
// fail the comparison.
std::int64_t Capture(std::uint32_t user, const char* text)
{
    captured.texts.push_back(text);
    captured.users.push_back(user);
    return 0x123456789LL;
}

class DebugChannelTest : public ::testing::Test {
protected:
    DebugChannelTest()
    {
        // The record is shared by all tests here, so each one has to start by emptying it.
        captured = {};
        output_.SetSink([this](std::string_view text) { debugger_ += text; });
    }
    platform::DebugOutput output_;
    std::string debugger_;
    DebugChannel channel_ { &output_ };
};

TEST_F(DebugChannelTest, GlobalAnswersInAnyCaseWithoutAddingAGroup)
{
    EXPECT_EQ(channel_.Level("GLOBAL"), 0);
    EXPECT_EQ(channel_.GroupNames(), (std::vector<std::string> { "global" }));
}

// Both adding a group and looking one up put it at place 1, and global stays at 0. After video,
// audio and demux are added the newest stands first; asking for Video then moves it ahead of demux
// and audio.
TEST_F(DebugChannelTest, LookedUpGroupsMoveRightBehindGlobal)
{
    EXPECT_EQ(channel_.Level("video"), 0); // unknown: added at level 0
    channel_.Enable("audio", 2);
    channel_.Enable("demux", 1);
    EXPECT_EQ(channel_.GroupNames(), (std::vector<std::string> { "global", "demux", "audio", "video" }));
    EXPECT_EQ(channel_.Level("Video"), 0);
    EXPECT_EQ(channel_.GroupNames(), (std::vector<std::string> { "global", "video", "demux", "audio" }));
    EXPECT_EQ(channel_.Level("AUDIO"), 2);
}

// Creating a group at level 3 and setting 3 again are both silent; the step to 4 is announced. The
// text shows the name as first given, net, not the spelling of the later call.
TEST_F(DebugChannelTest, AnnouncesOnlyARealLevelChange)
{
    channel_.Capture(&Capture, 5);
    channel_.Enable("net", 3);
    channel_.Enable("NET", 3);
    EXPECT_TRUE(captured.texts.empty());
    channel_.Enable("Net", 4);
    ASSERT_EQ(captured.texts.size(), 1u);
    EXPECT_EQ(captured.texts[0], "QVPDEBUG: Group \"net\" enabled at level 4\n");
    EXPECT_EQ(channel_.Level("net"), 4);
}

// Capture returns the user value it was given, also when the function is null. Without a capture
// function PrintF returns 0.
TEST_F(DebugChannelTest, CaptureRoutesTextAndNullRestoresTheDebugger)
{
    EXPECT_EQ(channel_.Capture(&Capture, 42), 42u);
    EXPECT_EQ(channel_.PrintF("frame %d of %s", 7, "intro"), 0x123456789LL);
    ASSERT_EQ(captured.texts.size(), 1u);
    EXPECT_EQ(captured.texts[0], "frame 7 of intro");
    EXPECT_EQ(captured.users[0], 42u);
    EXPECT_TRUE(debugger_.empty());

    EXPECT_EQ(channel_.Capture(nullptr, 7), 7u);
    EXPECT_EQ(channel_.PrintF("back %s", "home"), 0);
    EXPECT_EQ(debugger_, "back home");
    EXPECT_EQ(captured.texts.size(), 1u);
}

// The buffer holds 512 characters with the terminator, so 511 remain and the tail is lost.
TEST_F(DebugChannelTest, CutsLongTextToTheBuffer)
{
    channel_.Capture(&Capture, 0);
    const std::string longText(1500, 'x');
    channel_.PrintF("%s%s", longText.c_str(), "tail");
    ASSERT_EQ(captured.texts.size(), 1u);
    EXPECT_EQ(captured.texts[0], std::string(511, 'x'));
}

TEST_F(DebugChannelTest, StoresFlags)
{
    EXPECT_EQ(channel_.SetFlags(0xABCD), 0xABCDu);
    EXPECT_EQ(channel_.Flags(), 0xABCDu);
}

TEST(DebugExports, PrintGoesThroughTheLibrarysChannel)
{
    captured = {};
    EXPECT_EQ(QVPCapture(&Capture, 9), 9u);
    EXPECT_EQ(QVPDBPrint("%d-%s", 12, "ab"), 0x123456789LL);
    QVPDBEnable("exports", 1);
    EXPECT_EQ(QVPDBLevel("EXPORTS"), 1);
    EXPECT_EQ(QVPDBFlags(3), 3u);
    // The exported channel stays in use after this test, so the capture function has to be taken
    // out again.
    EXPECT_EQ(QVPCapture(nullptr, 0), 0u);
    ASSERT_EQ(captured.texts.size(), 1u);
    EXPECT_EQ(captured.texts[0], "12-ab");
}

} // namespace
