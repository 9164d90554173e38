// The discovery on its own, over loopback: a searcher's query reaches a host's responder, and the
// answer comes back as a session found; what is reported depends on the search's flags.

#include "platform/net/SessionDiscovery.h"

#include "platform/clock/Clock.h"
#include "tests/support/TestPort.h"

#include <gtest/gtest.h>
#include <thread>

namespace platform::net {
namespace {

constexpr Guid kCup { 1, 2, 3 };
constexpr Guid kOther { 9 };
constexpr std::uint32_t kLoopback = 0x7F000001;
constexpr std::uint16_t kHostLinkPort = 4321;

std::vector<std::string> Reported(
    SessionDiscovery& discovery, const Guid& application, std::uint32_t flags, bool* timedOut = nullptr)
{
    std::vector<std::string> names;
    discovery.Report(application, 0, flags, [&](const SessionDesc* desc, std::uint32_t&, std::uint32_t last) {
        if (desc)
            names.push_back(desc->name);
        else if (timedOut)
            *timedOut = last == kEnumTimedOut;
        return true;
    });
    return names;
}

// A host answering on the test's session port and a searcher aimed at it.
struct SessionDiscoveryTest : testing::Test {
    SessionDiscoveryTest()
    {
        host.Aim(kLoopback, testsupport::TestPort());
        host.StartAnswering();
        searcher.Aim(kLoopback, testsupport::TestPort());
        EXPECT_TRUE(host.Answering());
        EXPECT_TRUE(searcher.OpenQuerySocket());
        hosted.application = kCup;
        hosted.instance = Guid { 7 };
        hosted.name = "Cup";
        hosted.maxPlayers = 4;
    }
    // Asks for `application`'s sessions and serves the host until the searcher holds an answer.
    bool AskAndHear(const Guid& application)
    {
        searcher.Ask(application, false, clock.Milliseconds());
        for (int tries = 0; tries < 5000; ++tries) {
            host.AnswerQueries(kCup, [&] { return wire::Reply { kHostLinkPort, hosted }; });
            searcher.ReadReplies();
            if (searcher.Find(hosted.instance))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    ManualClock clock { 1000 };
    SessionDiscovery host { clock };
    SessionDiscovery searcher { clock };
    SessionDesc hosted;
};

TEST_F(SessionDiscoveryTest, FindsTheHostsSessionWithThePortItsLinksTakeCallsOn)
{
    ASSERT_TRUE(AskAndHear(kCup));
    const SessionDiscovery::Found* found = searcher.Find(hosted.instance);
    EXPECT_EQ(found->ip, kLoopback);
    EXPECT_EQ(found->port, kHostLinkPort);
    bool timedOut = false;
    EXPECT_EQ(Reported(searcher, kCup, 0, &timedOut), std::vector<std::string> { "Cup" });
    EXPECT_TRUE(timedOut);
    // A search for every application reports it too; one for another application does not.
    EXPECT_EQ(Reported(searcher, Guid {}, 0), std::vector<std::string> { "Cup" });
    EXPECT_TRUE(Reported(searcher, kOther, 0).empty());
    EXPECT_FALSE(searcher.Find(Guid { 8 }));
}

TEST_F(SessionDiscoveryTest, ASessionThatCannotBeJoinedIsReportedOnlyToASearchForAll)
{
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::uint32_t maxPlayers;
        std::uint32_t currentPlayers;
        bool joinable;
    };
    const Case cases[] = {
        { "room left", 0, 4, 3, true },
        { "no limit", 0, 0, 9, true },
        { "full", 0, 4, 4, false },
        { "joining disabled", kSessionJoinDisabled, 4, 1, false },
    };
    for (const Case& c : cases) {
        hosted.flags = c.flags;
        hosted.maxPlayers = c.maxPlayers;
        hosted.currentPlayers = c.currentPlayers;
        ASSERT_TRUE(AskAndHear(kCup)) << c.what;
        EXPECT_EQ(Reported(searcher, kCup, 0).size(), c.joinable ? 1u : 0u) << c.what;
        EXPECT_EQ(Reported(searcher, kCup, kEnumAll).size(), 1u) << c.what;
    }
}

TEST_F(SessionDiscoveryTest, ASessionNotHeardFromForItsLifetimeIsForgotten)
{
    ASSERT_TRUE(AskAndHear(kCup));
    clock.Advance(SessionDiscovery::kFoundLifetimeMs);
    EXPECT_EQ(Reported(searcher, kCup, 0).size(), 1u);
    clock.Advance(1);
    bool timedOut = false;
    EXPECT_TRUE(Reported(searcher, kCup, 0, &timedOut).empty());
    EXPECT_TRUE(timedOut);
    EXPECT_FALSE(searcher.Find(hosted.instance));
}

} // namespace
} // namespace platform::net
