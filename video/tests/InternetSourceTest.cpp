/*
 * Drives an internet source against a real HTTP server on the loopback address and checks sizes,
 * bytes, seeks, log text and failures. Each test adds a resource to the fixture's server, opens
 * its address and usually drains it with ReadAll, whose last result tells a complete body from a
 * broken one.
 */
#include "video/stream/InternetSource.h"

#include "LoopbackHttpServer.h"
#include "StreamBuilder.h"
#include "video/api/Status.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Counting;
using testing_support::LoopbackHttpServer;
using video::InternetSource;
using Bytes = std::vector<std::uint8_t>;

// Appends blocks until Read gives 0 or less and hands that value back in `last`: 0 at the end of
// the body, negative on failure. A block may come back partly filled, so just the returned count
// is appended.
Bytes ReadAll(InternetSource& source, std::int64_t& last)
{
    Bytes all;
    std::uint8_t block[1024];
    for (;;) {
        last = source.Read(block, sizeof block);
        if (last <= 0)
            return all;
        all.insert(all.end(), block, block + last);
    }
}

class InternetSourceTest : public ::testing::Test {
protected:
    InternetSourceTest()
    {
        // The sink writes into the fixture through `this`. The sources are locals of the test
        // bodies, so they are gone before the text and the server are destroyed.
        debug_.SetSink([this](std::string_view text) { debugText_ += text; });
    }
    platform::DebugOutput debug_;
    std::string debugText_;
    LoopbackHttpServer server_;
};

TEST_F(InternetSourceTest, ReadsTheBodyAndReportsEachStep)
{
    const Bytes body = Counting(5000);
    server_.Add("/a", { body });
    InternetSource source(debug_);
    ASSERT_EQ(source.Open(server_.Url("/a"), 0), video::status::kSuccess);
    EXPECT_EQ(source.Size(), 5000u);
    std::int64_t last = 0;
    EXPECT_EQ(ReadAll(source, last), body);
    EXPECT_EQ(last, 0);
    // The log is compared whole, so a step that is missing, repeated or out of order fails the
    // test.
    EXPECT_EQ(debugText_,
        "Loaded wininet.dll\nLoaded all wininet.dll function pointers\nAbout to InternetOpenUrl(" + server_.Url("/a")
            + ")\nDone InternetOpenUrl()\nAbout to HttpQueryInfo()\nDone HttpQueryInfo()\n");
}

TEST_F(InternetSourceTest, SeeksWithARangeOrByReadingUpToThePosition)
{
    const Bytes body = Counting(5000);
    for (const bool ranges : { true, false }) {
        SCOPED_TRACE(ranges);
        // The second pass replaces the resource with one that ignores ranges: the server then
        // answers with 200 and the whole body, and the source has to read past the first 3000
        // bytes itself.
        server_.Add("/b", { body, 0, ranges });
        InternetSource source(debug_);
        ASSERT_EQ(source.Open(server_.Url("/b"), 0), video::status::kSuccess);
        EXPECT_EQ(source.Seek(3000, 0), 3000);
        std::uint8_t byte = 0;
        ASSERT_EQ(source.Read(&byte, 1), 1);
        EXPECT_EQ(byte, body[3000]);
        // Origin 2 counts from the end: 5000 - 1000 = 4000.
        EXPECT_EQ(source.Seek(-1000, 2), 4000);
        ASSERT_EQ(source.Read(&byte, 1), 1);
        EXPECT_EQ(byte, body[4000]);
        EXPECT_EQ(source.Seek(0, 0), 0); // opens the address again
        std::int64_t last = 0;
        EXPECT_EQ(ReadAll(source, last), body);
        EXPECT_EQ(source.Size(), 5000u); // the whole length, not the last range's
    }
    // Request 0 is the first pass's Open and request 1 its seek to 3000.
    EXPECT_NE(server_.Requests()[1].find("Range: bytes=3000-"), std::string::npos);
}

TEST_F(InternetSourceTest, AShortBodyEndsInAnError)
{
    const Bytes body = Counting(4000);
    server_.Add("/short", { body, 1500 });
    InternetSource source(debug_);
    ASSERT_EQ(source.Open(server_.Url("/short"), 0), video::status::kSuccess);
    std::int64_t last = 0;
    const Bytes got = ReadAll(source, last);
    EXPECT_EQ(last, -1);
    // The head declares 4000 bytes but 4000 - 1500 = 2500 are sent. How many of them arrive before
    // the error is left open; those that do must be the start of the body.
    EXPECT_LE(got.size(), 2500u);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), body.begin()));
}

// A server that falls silent ends the request after the stall time instead of holding the reader:
// before its head the address cannot be opened; after it, reading fails.
TEST_F(InternetSourceTest, ASilentServerFailsInsteadOfHanging)
{
    server_.Add("/mute", { Counting(4000), 0, true, LoopbackHttpServer::Silence::BeforeHead });
    server_.Add("/stalled", { Counting(4000), 0, true, LoopbackHttpServer::Silence::AfterHead });
    {
        InternetSource source(debug_);
        EXPECT_EQ(source.Open(server_.Url("/mute"), 0), video::status::kCannotOpen);
    }
    // The mute request holds the server's one connection until its client gives up; the next
    // request is served after that.
    InternetSource source(debug_);
    ASSERT_EQ(source.Open(server_.Url("/stalled"), 0), video::status::kSuccess);
    EXPECT_EQ(source.Size(), 4000u);
    std::int64_t last = 0;
    EXPECT_TRUE(ReadAll(source, last).empty());
    EXPECT_EQ(last, -1);
}

TEST_F(InternetSourceTest, AStatusOtherThan200CannotOpen)
{
    InternetSource source(debug_);
    EXPECT_EQ(source.Open(server_.Url("/missing"), 0), video::status::kCannotOpen);
    // After a failed Open even a read of zero bytes has to report an error, since 0 would look
    // like the end of a body.
    EXPECT_LT(source.Read(nullptr, 0), 0);
}

} // namespace
