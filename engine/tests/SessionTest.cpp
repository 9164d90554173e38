/*
 * Drives the session, connection and lobby code against a fake network service, the real one or
 * none, and checks both the returned results and what the service was asked to do. The code under
 * test keeps its state in globals such as TheSession, FoundSessionTable, HostingFlag and
 * DirectPlayInterface, which carry over from one call to the next, so the order of steps matters.
 * EnumSessions fills the table that Join indexes, and Host or Join passes the service a
 * description that the fake records in opened. The lobby tests reach the same opening step from a
 * launch file, through IsLaunchedByLobby and then ConnectLobbySession.
 */
#include "engine/net/Session.h"

#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/testing/FakeNetService.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace net = platform::net;
using test::NetFixture;

// Only the first instance byte is set, which is enough to tell sessions apart. Ids here start at
// 1, so 0 can stand for no session.
net::SessionDesc Found(std::uint8_t id, const std::string& name)
{
    net::SessionDesc desc;
    desc.instance[0] = id;
    desc.name = name;
    return desc;
}

TEST(Session, OpensWithTheHostAndJoinFlags)
{
    struct Case {
        int protocol;
        bool host;
        std::uint32_t flags;
    };
    // The flags are a sum of two independent choices: hosting gives 0x80C4 and a nonzero protocol
    // adds 0x2000. A host with the protocol therefore opens with 0x80C4 | 0x2000 = 0xA0C4, and a
    // joiner without it with 0.
    const Case cases[] = {
        { 1, true, 0xA0C4 },
        { 1, false, 0x2000 },
        { 0, true, 0x80C4 },
        { 0, false, 0 },
    };
    const net::Guid application { 9, 8, 7 };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "protocol " << c.protocol << " host " << c.host);
        NetFixture f;
        UseDirectPlayProtocol = c.protocol;
        // The global holds a pointer, so application is declared outside the loop and outlives
        // each fixture.
        ApplicationGuid = &application;
        f.fake->sessions = { Found(1, "one") };
        if (c.host) {
            TheSession.SetMaxPlayers(4);
            TheSession.SetSessionName("game");
            EXPECT_EQ(TheSession.Host(), net::kOk);
            EXPECT_EQ(HostingFlag, 1u);
        } else {
            // Starts from the opposite value, so the check after Join proves that joining clears
            // the flag.
            HostingFlag = 1;
            // Join takes an index into the table, so the enumeration has to come first.
            ASSERT_EQ(TheSession.EnumSessions(), net::kOk);
            EXPECT_TRUE(TheSession.Join(0));
            EXPECT_EQ(HostingFlag, 0u);
        }
        ASSERT_EQ(f.fake->opened.size(), 1u);
        const auto& opened = f.fake->opened[0];
        EXPECT_EQ(opened.mode, c.host ? net::kOpenCreate : net::kOpenJoin);
        EXPECT_EQ(opened.desc.flags, c.flags);
        EXPECT_EQ(opened.desc.application, application);
        if (c.host) {
            EXPECT_EQ(opened.desc.maxPlayers, 4u);
            EXPECT_EQ(opened.desc.name, "game");
        } else {
            EXPECT_EQ(opened.desc.instance[0], 1);
        }
    }
}

TEST(Session, EnumerationKeepsTheFirstSixSessions)
{
    NetFixture f;
    for (std::uint8_t i = 0; i < 8; ++i)
        f.fake->sessions.push_back(Found(i + 1, "session " + std::to_string(i)));
    f.fake->sessions[0].name = std::string(1200, 'x'); // longer than a name is kept
    // A stale count must not survive: if new entries were appended after it, the first session
    // would land in entry 3 instead of entry 0.
    FoundSessionTable.count = 3;

    ASSERT_EQ(TheSession.EnumSessions(), net::kOk);

    EXPECT_TRUE(f.fake->enumFlags & net::kEnumAsync);
    ASSERT_EQ(FoundSessionTable.count, 6u);
    // Ids were given as i + 1, so entries 0 to 5 hold 1 to 6. Sessions 7 and 8 are dropped and do
    // not overwrite earlier ones.
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(FoundSessionTable.entries[i].instance[0], i + 1);
    EXPECT_EQ(FoundSessionTable.entries[0].name.size(), net::kMaxSessionName);
    EXPECT_EQ(FoundSessionTable.entries[5].name, "session 5");
    EXPECT_EQ(HostPlayerId, net::kServerPlayerId);
}

TEST(Session, CallbackStopsAtTheTimeOut)
{
    NetFixture f;
    std::uint32_t timeout = 0;
    const net::SessionDesc desc = Found(1, "a");
    // The time-out flag wins over the description: a valid one is passed here and still must not
    // be added to the table.
    EXPECT_FALSE(TheSession.EnumSessionsCallback(&desc, timeout, net::kEnumTimedOut));
    EXPECT_FALSE(TheSession.EnumSessionsCallback(nullptr, timeout, 0));
    EXPECT_EQ(FoundSessionTable.count, 0u);
}

TEST(Session, JoinOutsideTheTableFailsAndLeavesIt)
{
    NetFixture f;
    f.fake->sessions = { Found(1, "a"), Found(2, "b") };
    ASSERT_EQ(TheSession.EnumSessions(), net::kOk);
    HostingFlag = 1;
    // With two sessions found, 2 is the first index past the count, 5 is inside the six-entry
    // table but unfilled, 6 is past the table, and 0xFFFFFFFF would wrap to 0 if one were added to
    // it.
    for (const std::uint32_t index : { 2u, 5u, 6u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(TheSession.Join(index));
        EXPECT_EQ(FoundSessionTable.count, 2u);
        EXPECT_EQ(HostingFlag, 1u);
    }
    EXPECT_TRUE(f.fake->opened.empty());

    // Index 1 is in range, so this attempt does reach the service and is recorded in opened
    // although it is refused. The count changes even on this failure, so after an attempted join
    // it no longer tells how many sessions were found.
    f.fake->openResult = net::kAccessDenied;
    EXPECT_FALSE(TheSession.Join(1));
    ASSERT_EQ(f.fake->opened.size(), 1u);
    EXPECT_EQ(f.fake->opened[0].desc.instance[0], 2);
    EXPECT_EQ(FoundSessionTable.count, 1u); // the joined index is kept in the count
}

TEST(Session, HostCutsTheNameToThirtyOneCharacters)
{
    NetFixture f;
    const std::string name = "A session name of forty characters, long";
    ASSERT_EQ(name.size(), 40u);
    TheSession.SetSessionName(name.c_str());
    ASSERT_EQ(TheSession.Host(), net::kOk);
    EXPECT_EQ(TheSession.GetName(), name.substr(0, 31));
    EXPECT_EQ(f.fake->opened.at(0).desc.name, name.substr(0, 31));
}

TEST(Session, SetJoinEnabledTogglesOnlyTheJoinFlag)
{
    NetFixture f;
    ASSERT_EQ(TheSession.Host(), net::kOk);
    // The flags chosen by Host are the baseline: disabling must add one bit to them and enabling
    // must restore them exactly.
    const std::uint32_t hosted = f.fake->session.flags;
    ASSERT_EQ(hosted & net::kSessionJoinDisabled, 0u);

    EXPECT_EQ(TheSession.SetJoinEnabled(false), net::kOk);
    EXPECT_EQ(f.fake->session.flags, hosted | net::kSessionJoinDisabled);
    EXPECT_EQ(TheSession.SetJoinEnabled(true), net::kOk);
    EXPECT_EQ(f.fake->session.flags, hosted);

    // With the service gone there is no session to change, yet SetJoinEnabled still reports
    // success, unlike the calls in the next test.
    ReleaseDirectPlay();
    EXPECT_EQ(TheSession.SetJoinEnabled(false), net::kOk);
}

TEST(Session, WithoutAServiceEveryCallFails)
{
    // The platform alone installs no service. Opening calls then answer kNoInterface, even for a
    // null description, while the others answer kFailed.
    test::TestPlatform platform;
    EXPECT_EQ(HostDirectPlaySession("x", 2), net::kNoInterface);
    EXPECT_EQ(JoinDirectPlaySession(nullptr), net::kNoInterface);
    EXPECT_EQ(GetDirectPlaySessionDesc(), net::kFailed);
    EXPECT_EQ(CloseDirectPlaySession(), net::kFailed);
    EXPECT_EQ(ReleaseDirectPlay(), net::kFailed);
    EXPECT_EQ(TheSession.EnumSessions(), net::kFailed);
    EXPECT_FALSE(TheSession.EnumSessionsInteractive());
}

TEST(DirectPlay, OnlyTcpIpCanBeUsed)
{
    struct Case {
        net::ServiceProvider provider;
        net::Result result;
    };
    const Case cases[] = {
        { net::ServiceProvider::TcpIp, net::kOk },
        { net::ServiceProvider::Ipx, net::kUnavailable },
        { net::ServiceProvider::Modem, net::kUnavailable },
        { net::ServiceProvider::Serial, net::kUnavailable },
    };
    test::TestPlatform platform; // with the real service
    for (const Case& c : cases) {
        net::ConnectionAddress address;
        address.provider = c.provider;
        address.host = "127.0.0.1";
        EXPECT_EQ(CreateDirectPlay(&address), c.result);
        EXPECT_EQ(DirectPlayInterface != nullptr, c.result == net::kOk);
        // Released on each pass so that the next case starts from a null interface and its check
        // cannot see an earlier success.
        ReleaseDirectPlay();
    }
}

// A process started by a lobby: the launch file it left, and the fake service under it.
class LobbyLaunchTest : public testing::Test {
protected:
    // The lobby is found through an environment variable that names the file, so the file and
    // variable are set before asking. A failed ASSERT_TRUE leaves only this helper, not the
    // calling test.
    void Launch(const std::string& text)
    {
        f.test.folder.Write("launch.txt", text);
        f.test.platform.env.Set(net::kLobbyLaunchVariable, f.test.folder.File("launch.txt"));
        ASSERT_TRUE(IsLaunchedByLobby(lobby));
    }

    NetFixture f;
    std::unique_ptr<Lobby> lobby;
    const net::Guid application { 0x41, 0x52 };
};

TEST_F(LobbyLaunchTest, WithoutALaunchTheProgramWasNotStartedByALobby)
{
    EXPECT_FALSE(IsLaunchedByLobby(lobby));
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(ConnectLobbySession(*lobby), net::kNotLobbied);
    EXPECT_EQ(GetLobbyConnectionSettings(*lobby), net::kNotLobbied);
}

TEST_F(LobbyLaunchTest, ALaunchThatIsNoLaunchFailsToConnect)
{
    // Drops the fixture's service first, so the null check at the end shows that a failed connect
    // creates none.
    ReleaseDirectPlay();
    // Detection does not judge the content: Launch still succeeds with this text, and the error
    // appears only when connecting or reading the settings.
    Launch("session host\nplayer Alexandra\n");
    EXPECT_EQ(ConnectLobbySession(*lobby), net::kInvalidParams);
    EXPECT_EQ(GetLobbyConnectionSettings(*lobby), net::kInvalidParams);
    EXPECT_EQ(DirectPlayInterface, nullptr);
}

TEST_F(LobbyLaunchTest, TheHostOpensTheNamedSessionOnTheLobbysAddress)
{
    ApplicationGuid = &application;
    Launch("session host\nname Friday Cup\nplayer Alexandra\nport 27400\nplayers 3\n");
    ASSERT_EQ(ConnectLobbySession(*lobby), net::kOk);
    ASSERT_NE(DirectPlayInterface, nullptr);
    EXPECT_EQ(f.fake->initialized.port, 27400);
    ASSERT_EQ(f.fake->opened.size(), 1u);
    const net::SessionDesc& desc = f.fake->opened[0].desc;
    EXPECT_EQ(f.fake->opened[0].mode, net::kOpenCreate);
    // These are the flags of an ordinary host with the protocol on, as in the first test.
    EXPECT_EQ(desc.flags, 0xA0C4u);
    EXPECT_EQ(desc.name, "Friday Cup");
    EXPECT_EQ(desc.maxPlayers, 3u);
    EXPECT_EQ(desc.application, application);
    ASSERT_EQ(GetLobbyConnectionSettings(*lobby), net::kOk);
    EXPECT_EQ(LobbySettingsBuffer.flags, net::kLobbyCreateSession);
    EXPECT_EQ(LobbySettingsBuffer.playerName, "Alexandra");
}

TEST_F(LobbyLaunchTest, AJoinerFindsItsSessionByNameOrGivesUp)
{
    struct Case {
        const char* name;
        net::Result result;
        std::uint8_t joined; // the instance's first byte; 0: none joined
    };
    // A name is matched whole.
    const Case cases[] = { { "Friday Cup", net::kOk, 2 }, { "Friday", net::kNoSessions, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connecting creates its own service, so the factory is replaced to supply the sessions.
        // The caller owns the returned fake, and f.fake only observes it.
        f.test.platform.createNetService = [this](const platform::Environment&, platform::Clock&) {
            auto service = std::make_unique<test::FakeNetService>();
            // The longer name comes first, so a prefix match on "Friday Cup" would wrongly pick
            // instance 1 instead of 2. "Friday" begins both names and must match neither.
            service->sessions = { Found(1, "Friday Cup Two"), Found(2, "Friday Cup") };
            f.fake = service.get();
            return service;
        };
        Launch(std::string("session join\nname ") + c.name + "\nplayer Bo\naddress 127.0.0.1\n");
        EXPECT_EQ(ConnectLobbySession(*lobby), c.result);
        // A joiner that found nothing keeps no service.
        EXPECT_EQ(DirectPlayInterface != nullptr, c.joined != 0);
        // The fake is examined only after a successful join, because otherwise the service that
        // f.fake points to has been dropped.
        if (c.joined) {
            EXPECT_EQ(f.fake->initialized.host, "127.0.0.1");
            ASSERT_EQ(f.fake->opened.size(), 1u);
            EXPECT_EQ(f.fake->opened[0].mode, net::kOpenJoin);
            EXPECT_EQ(f.fake->opened[0].desc.instance[0], c.joined);
        }
    }
}

TEST(Connection, CreatesTheServerPlayerOnTheHost)
{
    for (const std::uint32_t hosting : { 1u, 0u }) {
        SCOPED_TRACE(hosting);
        NetFixture f;
        HostingFlag = hosting;
        TheConnection.SetName("Kim");
        TheConnection.Activate();
        EXPECT_FALSE(TheConnection.HasError());
        EXPECT_EQ(TheConnection.GetPlayerId(), 0x20001u);
        EXPECT_EQ(f.fake->createdName, "Kim");
        // HostingFlag alone decides whether the player is created as the server player.
        EXPECT_EQ(f.fake->createdFlags, hosting ? net::kPlayerServer : 0u);
        TheConnection.Deactivate();
        EXPECT_EQ(TheConnection.GetPlayerId(), 0u);
        EXPECT_EQ(f.fake->destroyed, std::vector<net::PlayerId> { 0x20001 });
    }
}

TEST(Connection, DeactivateKeepsThePlayerWhenTheServiceRefuses)
{
    NetFixture f;
    TheConnection.Deactivate(); // no player: nothing happens
    EXPECT_TRUE(f.fake->destroyed.empty());

    TheConnection.Activate();
    f.fake->destroyResult = net::kInvalidPlayer;
    TheConnection.Deactivate();
    EXPECT_EQ(TheConnection.GetError(), net::kInvalidPlayer);
    // The id survives a refused destroy, so the player is not lost and a later Deactivate can try
    // again.
    EXPECT_EQ(TheConnection.GetPlayerId(), 0x20001u);

    f.fake->destroyResult = net::kOk;
    TheConnection.ClearError();
    TheConnection.Deactivate();
    EXPECT_EQ(TheConnection.GetPlayerId(), 0u);

    f.fake->createResult = net::kNoConnection;
    TheConnection.Activate();
    EXPECT_EQ(TheConnection.GetError(), net::kNoConnection);
    EXPECT_EQ(TheConnection.GetPlayerId(), 0u);
    // TheConnection is global and outlives this test, so the error is not left behind in it.
    TheConnection.ClearError();
}

TEST(Session, LeaveDestroysThePlayerAndClosesTheSession)
{
    NetFixture f;
    TheConnection.Activate();
    TheSession.Leave();
    EXPECT_EQ(f.fake->destroyed.size(), 1u);
    EXPECT_EQ(f.fake->closed, 1);
    // Leaving ends the player and the session but keeps the service, which only ReleaseDirectPlay
    // gives up.
    EXPECT_NE(DirectPlayInterface, nullptr);
}

} // namespace
} // namespace engine
