// The tournament process against peers on the real transport over loopback: this machine (the
// engine's session, connection and game packet) hosts or joins, and the test's peers are services
// of their own that send what a good or a bad program sends.

#include "frontend/lobby/NetProcess.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/LobbyScreen.h"
#include "frontend/menus/ColourChoice.h"
#include "frontend/tests/LoopbackPeer.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "platform/clock/Clock.h"
#include "platform/net/EnetNetService.h"
#include "platform/net/SystemMessage.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace frontend::lobby {
// GoogleTest finds this by argument-dependent lookup, which is why it sits in RosterEntry's own
// namespace, and uses it to print entries when a comparison fails. The casts to int make colour
// and hero print as numbers even where the field is a byte type, and std::dec puts the stream back
// after the hexadecimal id.
void PrintTo(const RosterEntry& e, std::ostream* os)
{
    *os << "{" << e.name << " colour " << int(e.colour) << " hero " << int(e.hero) << " ready " << e.ready << " id "
        << std::hex << e.playerId << std::dec << "}";
}
} // namespace frontend::lobby

namespace frontend::test {
namespace {

// The longest Until waits. A condition that holds ends its wait at once, so only a failing test
// spends the whole time.
constexpr std::uint32_t kWaitMs = 15000;

// The maze-options screen as far as the tournament process talks to it.
class StubLobby final : public engine::Menu, public LobbyScreen {
public:
    // Records what the process asks of the screen and does nothing else with it, so the tests can
    // read the calls afterwards.
    StubLobby()
        : engine::Menu(game::screen::kMazeOptions)
    {
    }
    // Succeeds even with an empty list; a test that needs content fills mazes first.
    bool WriteMazeList(std::vector<lobby::MazeListEntry>& out) override
    {
        out = mazes;
        return true;
    }
    // Replaces the earlier list, so received holds the last list that was let through and stays
    // empty when each one was dropped.
    void ReadMazeList(std::span<const lobby::MazeListEntry> in) override { received.assign(in.begin(), in.end()); }
    void AddChatLine(std::string_view text) override { chat.emplace_back(text); }
    void EnableButtons() override { ++buttonsEnabled; }
    void Launch() override { ++launched; }

    // What this machine would offer as a host; received is the opposite direction, what a host
    // sent to it.
    std::vector<lobby::MazeListEntry> mazes;
    std::vector<lobby::MazeListEntry> received;
    std::vector<std::string> chat;
    // Counters instead of flags, so a test can tell one call from a repeated one.
    int buttonsEnabled = 0;
    int launched = 0;
};

// Binds the engine's globals to this fixture's members and drives everything from the test's
// thread: nothing on this machine's side moves unless a helper runs process.Update or calls the
// transport. The helpers start a second thread only for calls that need the other side to answer
// meanwhile.
class NetProcessTest : public testing::Test {
protected:
    NetProcessTest()
    {
        // Flat pictures: the pixel function ignores its position, and no test here looks at the
        // drawing.
        for (const char* picture : { "Error.bmp", "gobutn0.bmp", "gobutn1.bmp", "gobutn2.bmp" })
            gadgets.rig.test.folder.Write(picture, testsupport::Bmp24(60, 30, [](int, int) { return 0x405080u; }));
        // Has to be in place before CreateDirectPlay below, so that the engine gets the ENet
        // transport. The factory uses the fixture's clock, which the peers are given too.
        gadgets.rig.test.platform.createNetService = [this](const platform::Environment&, platform::Clock&) {
            return std::make_unique<net::EnetNetService>(clock, 0);
        };
        // Collects the text of an error box and answers it at once. An empty errors list at the
        // end of a test therefore shows that no fatal error was raised.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        engine::ScreenList().Append(&lobbyScreen);
        engine::CurrentScreen = &lobbyScreen;
        engine::PendingScreen = nullptr;
        // The peers are built with the same port and application id, which is how the two sides
        // find each other.
        net::ConnectionAddress address { net::ServiceProvider::TcpIp, "127.0.0.1", port };
        EXPECT_EQ(engine::CreateDirectPlay(&address), net::kOk);
        engine::ApplicationGuid = &application;
        game::NetworkGame = true;
        game::MazeInPlay = false;
        process.pumpEnabled = true;
        TheNetProcess = &process;
        // The game session is a global that outlives a test, so its table is put back to one local
        // player in slot 0 with blank slots. Leftover names or ids would otherwise show up in the
        // next roster.
        game::Maze& maze = game::GameSession();
        maze.players.playerCount = 1;
        maze.players.localSlot = 0;
        maze.players.slots = {};
    }
    // The globals outlive the fixture, and several point at its members. They are undone here,
    // while process and lobbyScreen still exist, because members are destroyed only after this
    // body has run.
    ~NetProcessTest() override
    {
        TheNetProcess = nullptr;
        engine::ScreenList().Remove(&lobbyScreen);
        engine::CurrentScreen = nullptr;
        engine::PendingScreen = nullptr;
        engine::TheConnection.Deactivate();
        engine::ResetNetworkGlobals();
        game::NetworkGame = false;
        engine::ErrorBox::SetHandler(nullptr);
    }

    // This machine hosts "Cup" as HOST in colour 0.
    void Host()
    {
        engine::TheSession.SetMaxPlayers(NetProcess::kMaxPlayers);
        engine::TheSession.SetSessionName("Cup");
        // A fatal assertion in a helper leaves that helper only; the test that called it goes on,
        // though it is marked as failed.
        ASSERT_EQ(engine::TheSession.Host(), net::kOk);
        // The name is set before Activate and the player id is read after it, since activating is
        // what gives this machine its player.
        engine::TheConnection.SetName("HOST");
        engine::TheConnection.Activate();
        ASSERT_FALSE(engine::TheConnection.HasError());
        // The packet and the table must carry the same id: the rosters name the host by it, and
        // the tests compare against it.
        game::TheGamePacket.SetPlayerId(engine::TheConnection.GetPlayerId());
        game::PlayerSlot& own = game::GameSession().players.slots[0];
        own.SetName("HOST");
        own.networkId = engine::TheConnection.GetPlayerId();
        own.colour = 0;
        // As the character screen has it: the host's colour is checked.
        process.Colours().SelectColour(0, false);
    }

    // The peer finds and joins this machine's session, which keeps answering meanwhile, as do the
    // peers in it already.
    void Join(Peer& peer, std::initializer_list<Peer*> members = {})
    {
        net::SessionDesc found;
        // Until runs process.Update between tries, so this machine can answer the search.
        ASSERT_TRUE(Until([&] { return peer.Find(found); }));
        net::Result result = net::kFailed;
        // The only value both threads touch while the loop runs. The plain result is read after
        // join(), which makes the write in the other thread visible.
        std::atomic<bool> done = false;
        // Open waits for the host's answer, and the host lives on this thread. Called directly it
        // would wait for an answer that nobody is giving.
        std::thread joiner([&] {
            result = peer.service.Open(found, net::kOpenJoin);
            done = true;
        });
        while (!done) {
            // Only the transport is served here, not process.Update, so the process first deals
            // with the newcomer in a later Until.
            engine::DirectPlayInterface->Players(); // keeps this machine's links going
            for (Peer* member : members)
                member->service.Players();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        joiner.join();
        ASSERT_EQ(result, net::kOk);
        // A peer is in the session after Open but has no player until this call, which also fills
        // in peer.id. Rosters expected by a test can be built from that id only after Join.
        ASSERT_EQ(peer.service.CreatePlayer(peer.name, 0, peer.id), net::kOk);
    }

    // This machine joins the session the peer hosts, as a joiner in the lobby, while the members
    // in it already keep answering.
    void JoinPeer(Peer& host, std::initializer_list<Peer*> members = {})
    {
        // The host peer is drained between tries so that it can answer the enumeration.
        ASSERT_TRUE(
            Until([&] { return engine::TheSession.EnumSessions() == net::kOk && engine::FoundSessionTable.count > 0; },
                { &host }));
        bool joined = false;
        std::atomic<bool> done = false;
        std::thread joiner([&] {
            // Takes the first session found. Join waits for the host peer, which is drained on
            // this thread meanwhile, so it runs on its own thread as in Join above.
            joined = engine::TheSession.Join(0);
            done = true;
        });
        while (!done) {
            host.Drain();
            for (Peer* member : members)
                member->Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        joiner.join();
        ASSERT_TRUE(joined);
        // The same order as in Host: name, activation, then the id for the packet.
        engine::TheConnection.SetName("ME");
        engine::TheConnection.Activate();
        ASSERT_FALSE(engine::TheConnection.HasError());
        game::TheGamePacket.SetPlayerId(engine::TheConnection.GetPlayerId());
        // Marks this machine as a joiner. The migration tests wait for this flag to become
        // non-zero, or check that it stays zero.
        engine::HostingFlag = 0;
    }

    // The joiner finds and joins the session the host peer hosts, while this machine and the host
    // keep answering.
    void JoinPeerSession(Peer& joiner, Peer& host)
    {
        // Works whether or not this machine is in the session yet, because the constructor has
        // already made the interface that is served below. The order of JoinPeer and
        // JoinPeerSession is thus free, and it decides who takes over when the host quits.
        net::SessionDesc found;
        ASSERT_TRUE(Until([&] { return joiner.Find(found); }, { &host }));
        net::Result result = net::kFailed;
        std::atomic<bool> done = false;
        std::thread opener([&] {
            result = joiner.service.Open(found, net::kOpenJoin);
            done = true;
        });
        while (!done) {
            host.Drain();
            engine::DirectPlayInterface->Players();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        opener.join();
        ASSERT_EQ(result, net::kOk);
        ASSERT_EQ(joiner.service.CreatePlayer(joiner.name, 0, joiner.id), net::kOk);
    }

    // The host peer hosts; this machine and then the other peer join: this machine's player id.
    std::uint32_t JoinPeerWith(Peer& host, Peer& other)
    {
        // This machine joins before the other peer and so is next in line as host. Both peers have
        // their ids when this returns, so the caller can build a roster from them.
        host.Host();
        JoinPeer(host);
        JoinPeerSession(other, host);
        return engine::TheConnection.GetPlayerId();
    }

    // The peer's program quits: it leaves the session with its goodbyes while the others go on.
    void Quit(Peer& leaver, const std::function<bool()>& condition, std::initializer_list<Peer*> others = {})
    {
        // The goodbyes need the others to answer, so closing runs beside Until. The leaver must
        // not be among the others, or two threads would use its service at once.
        std::thread closer([&] { leaver.service.Close(); });
        // The outcome is kept until after join(): asserting first could return while the thread is
        // still joinable, and destroying such a thread ends the program.
        const bool held = Until(condition, others);
        closer.join();
        ASSERT_TRUE(held);
    }

    // Runs the process and the peers until the condition holds; false after the time-out.
    bool Until(const std::function<bool()>& condition, std::initializer_list<Peer*> peers = {})
    {
        // Measured with the steady clock, so a change of the system time can't stretch or cut the
        // wait.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kWaitMs)) {
            // Each round updates this machine, then drains the peers, then tests the condition, so
            // the condition sees what that round brought in.
            process.Update();
            for (Peer* peer : peers)
                peer->Drain();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Waits for the next roster at the peer.
    std::optional<lobby::Roster> NextRoster(Peer& peer, std::initializer_list<Peer*> others = {})
    {
        // The oldest roster not yet taken counts as the next one. A test that wants the roster
        // caused by a certain event clears the inbox first or has taken the earlier ones.
        std::optional<Bytes> roster;
        std::vector<Peer*> all(others);
        all.push_back(&peer);
        if (!Until([&] {
                for (Peer* p : all)
                    p->Drain();
                roster = peer.Take(static_cast<std::uint8_t>(game::MessageKind::Roster));
                return roster.has_value();
            }))
            return std::nullopt;
        return lobby::ReadRoster(*roster);
    }

    // A well-formed character message of 23 bytes. The tests below spoil single fields of it;
    // version 1 is accepted and version 0 gets its sender put out.
    static Bytes CharInfo(const char* name, std::uint8_t colour, std::uint8_t hero, std::uint8_t version = 1)
    {
        Bytes bytes(23);
        lobby::WriteCharInfo(bytes.data(), { name, colour, hero, version }, 0);
        return bytes;
    }
    // The size is 156 bytes however many entries there are.
    static Bytes Roster(const std::vector<lobby::RosterEntry>& entries)
    {
        Bytes bytes(156);
        lobby::WriteRoster(bytes.data(), entries);
        return bytes;
    }
    static Bytes RequestToLaunch()
    {
        Bytes bytes(16);
        lobby::WriteRequestToLaunch(bytes.data());
        return bytes;
    }
    // Joins a peer and takes the roster that admits it.
    void Admit(Peer& peer, std::initializer_list<Peer*> others = {})
    {
        // Members already in the session are not served during this Join, only while waiting for
        // the roster. For a second joiner the tests call Join with the members listed.
        Join(peer);
        ASSERT_TRUE(NextRoster(peer, others));
    }

    // Declared first and so destroyed last, after the process and the screen that were used with
    // it.
    engine::test::GadgetRig gadgets;
    platform::SystemClock clock;
    // One id and one port for each test, handed to every peer it builds.
    net::Guid application = RandomGuid();
    std::uint16_t port = TestPort();
    NetProcess process;
    StubLobby lobbyScreen;
    std::vector<std::string> errors;
};

TEST_F(NetProcessTest, HostAdmitsAJoinerAndSettlesColours)
{
    Host();
    Peer kim(clock, application, port, "KIM");
    Join(kim);
    // KIM has sent nothing yet: joining alone brings a roster. HOST holds colour 0, so KIM starts
    // with 1, the first free one.
    auto roster = NextRoster(kim);
    ASSERT_TRUE(roster);
    ASSERT_EQ(roster->entries.size(), 2u);
    EXPECT_EQ(roster->entries[0], (lobby::RosterEntry { "HOST", 0, 0, false, engine::TheConnection.GetPlayerId() }));
    EXPECT_EQ(roster->entries[1], (lobby::RosterEntry { "KIM", 1, 0, false, kim.id }));

    // The host's colour is taken: the first free one is given instead.
    kim.Send(CharInfo("KIM", 0, 1), net::kServerPlayerId);
    // KIM asked for 0 and hero 1. The colour is refused and stays 1, but the hero is taken, so one
    // bad wish does not void the message.
    roster = NextRoster(kim);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->entries[1], (lobby::RosterEntry { "KIM", 1, 1, false, kim.id }));
    kim.Send(CharInfo("KIM", 6, 1), net::kServerPlayerId);
    roster = NextRoster(kim);
    ASSERT_TRUE(roster);
    // Colour 6 is free and is granted, both in the roster and in the host's own table.
    EXPECT_EQ(roster->entries[1].colour, 6);
    EXPECT_EQ(game::GameSession().players.slots[1].colour, 6);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetProcessTest, AJoinersLongNameFromTheTransportIsCutToTheNameField)
{
    Host();
    // Far longer than the field, which keeps kNameField - 1 letters and one byte for the
    // terminator.
    Peer kim(clock, application, port, std::string(200, 'K'));
    Join(kim);
    const auto roster = NextRoster(kim);
    ASSERT_TRUE(roster);
    ASSERT_EQ(roster->entries.size(), 2u);
    EXPECT_EQ(roster->entries[1].name, std::string(lobby::kNameField - 1, 'K'));
    // The host's table must hold the same cut name as the roster, or the machines would disagree
    // about it.
    EXPECT_EQ(game::GameSession().players.slots[1].GetName(), std::string(lobby::kNameField - 1, 'K'));
}

TEST_F(NetProcessTest, BadLobbyMessagesAreDroppedAndTheHostGoesOn)
{
    Host();
    Peer kim(clock, application, port, "KIM");
    Admit(kim);
    // Every bad message asks for colour 5, which is free, so wrongly accepting one would show in
    // KIM's slot.
    Bytes colour = CharInfo("KIM", 5, 0);
    // Byte 16 is the colour and 42 is out of its range; byte 17, below, is the hero.
    colour[16] = 42;
    Bytes hero = CharInfo("KIM", 5, 0);
    hero[17] = 9;
    Bytes unterminated = CharInfo("KIM", 5, 0);
    // Bytes 4 to 15 are the whole name field, which leaves no terminator in it.
    std::fill(unterminated.begin() + 4, unterminated.begin() + 16, 'K');
    Bytes longer = CharInfo("KIM", 5, 0);
    longer.push_back(0);
    // The length field at byte 2 is raised to 24 along with the real size. The message agrees with
    // itself and is wrong only in being longer than the 23 bytes of its kind.
    platform::StoreLE16(longer.data() + 2, 24);
    Bytes oversized(4000, 0);
    // The shift binds before the or: the low half becomes 2 and the high half 0xFA0, which is
    // 4000, the true size of the buffer.
    platform::StoreLE32(oversized.data(), 2 | 0xFA0u << 16);
    for (const Bytes* bad : { &colour, &hero, &unterminated, &longer, &oversized })
        kim.Send(*bad, net::kServerPlayerId);
    // A good message after them: its answer is the only one, and the slot is as it was.
    kim.Send(RequestToLaunch(), net::kServerPlayerId);
    // Messages from one peer arrive in order, so this answer proves that the five before it were
    // read. KIM still has colour 1 and hero 0, and only ready has changed.
    const auto roster = NextRoster(kim);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->entries[1], (lobby::RosterEntry { "KIM", 1, 0, true, kim.id }));
    // A second roster would mean that one of the bad messages had been answered too.
    EXPECT_FALSE(kim.Take(static_cast<std::uint8_t>(game::MessageKind::Roster)));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetProcessTest, AnOutdatedJoinerIsPutOutAndTheHostGoesOn)
{
    Host();
    Peer kim(clock, application, port, "KIM");
    Admit(kim);
    // Colour 3 is free and the hero is valid, so the version 0 is the only reason to put KIM out.
    kim.Send(CharInfo("KIM", 3, 0, 0), net::kServerPlayerId);
    ASSERT_TRUE(Until([&] { return kim.Take(net::kSysSessionLost, true).has_value(); }, { &kim }));
    // KIM's side can learn of the loss before the host has taken the player out, hence a second
    // wait.
    ASSERT_TRUE(Until([&] { return game::GameSession().players.playerCount == 1; }));
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(process.NetDialog());
    EXPECT_EQ(process.NetDialog()->Message(), NetProcess::kPlayerLeftText);

    // The host still admits the next one.
    Peer lou(clock, application, port, "LOU");
    Join(lou);
    const auto roster = NextRoster(lou);
    ASSERT_TRUE(roster);
    // Two entries and not three: KIM's slot was given up.
    EXPECT_EQ(roster->entries.size(), 2u);
}

TEST_F(NetProcessTest, PlayersPastTheTournamentsSlotsAreRefused)
{
    Host();
    // Only the count is raised; the slots stay blank, since the refusal needs nothing more.
    game::GameSession().players.playerCount = NetProcess::kMaxPlayers; // three joiners are in already
    Peer extra(clock, application, port, "EXTRA");
    Join(extra);
    ASSERT_TRUE(Until([&] { return extra.Take(net::kSysSessionLost, true).has_value(); }, { &extra }));
    // The refused player must not have been counted, not even for a moment that left a trace.
    EXPECT_EQ(game::GameSession().players.playerCount, NetProcess::kMaxPlayers);
}

TEST_F(NetProcessTest, LaunchFollowsTheLastReadyJoiner)
{
    Host();
    Peer kim(clock, application, port, "KIM");
    Admit(kim);
    kim.Send(RequestToLaunch(), net::kServerPlayerId);
    // KIM is the only joiner, so one request makes everybody ready.
    ASSERT_TRUE(Until([&] { return lobbyScreen.launched == 1; }, { &kim }));
    // The message may reach KIM after the host's own screen has launched, so it is awaited
    // separately.
    ASSERT_TRUE(
        Until([&] { return kim.Take(static_cast<std::uint8_t>(game::MessageKind::Launch)).has_value(); }, { &kim }));
}

TEST_F(NetProcessTest, PlayersLeavingDuringARunAreAllRemovedAfterIt)
{
    Host();
    Peer kim(clock, application, port, "KIM");
    Peer lou(clock, application, port, "LOU");
    Admit(kim);
    Join(lou, { &kim });
    // Join returns once the peer has its player; the host's table follows only when the process
    // has run.
    ASSERT_TRUE(Until([&] { return game::GameSession().players.playerCount == 3; }, { &kim, &lou }));
    // The game session keeps both departures while the maze is played.
    game::MazeInPlay = true;
    // The departures are handed in directly while both peers stay connected, so nothing but the
    // deferred messages can remove them.
    for (const Peer* peer : { &kim, &lou })
        process.DeferDestroyMessage(net::MakeDestroyPlayerMessage({ peer->id, 0, peer->name, false }));
    // With the maze in play an update must leave the kept messages alone.
    process.Update();
    EXPECT_EQ(game::GameSession().players.playerCount, 3u);
    game::MazeInPlay = false;
    // Both parts matter: the count shows that the two players were removed, and the empty queue
    // that no message is left to act later.
    ASSERT_TRUE(Until([&] { return game::GameSession().players.playerCount == 1 && !process.HasDeferred(); }));
    EXPECT_EQ(game::GameSession().players.slots[0].GetName(), "HOST");
}

TEST_F(NetProcessTest, AJoinerWhoQuitsTheLobbyIsRemovedAndTheOthersLaunchWithoutIt)
{
    Host();
    Peer kim(clock, application, port, "KIM");
    Peer lou(clock, application, port, "LOU");
    Admit(kim);
    Join(lou, { &kim });
    ASSERT_TRUE(Until([&] { return game::GameSession().players.playerCount == 3; }, { &kim, &lou }));
    // Drops the rosters from the joining, so the next one LOU gets is the one sent after KIM left.
    lou.inbox.clear();
    Quit(kim, [&] { return game::GameSession().players.playerCount == 2; }, { &lou });
    // LOU moves up from slot 2 to slot 1; the table keeps no gap.
    EXPECT_EQ(game::GameSession().players.slots[1].GetName(), "LOU");
    ASSERT_TRUE(process.NetDialog());
    EXPECT_EQ(process.NetDialog()->Message(), NetProcess::kPlayerLeftText);
    const auto roster = NextRoster(lou);
    ASSERT_TRUE(roster);
    ASSERT_EQ(roster->entries.size(), 2u);
    EXPECT_EQ(roster->entries[1].name, "LOU");

    // The one left is all the launch waits for.
    lou.Send(RequestToLaunch(), net::kServerPlayerId);
    ASSERT_TRUE(Until([&] { return lobbyScreen.launched == 1; }, { &lou }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetProcessTest, WhenTheHostQuitsTheLobbyTheFirstJoinerHostsAndLaunches)
{
    Peer host(clock, application, port, "HOST");
    Peer lou(clock, application, port, "LOU");
    const std::uint32_t self = JoinPeerWith(host, lou);
    // Gives this machine a table like the one it would have in a lobby, with itself in slot 1. The
    // colours are chosen apart from the slot numbers, so a record that moves can be recognised.
    host.Send(
        Roster({ { "HOST", 0, 0, false, host.id }, { "ME", 3, 1, false, self }, { "LOU", 5, 0, false, lou.id } }));
    ASSERT_TRUE(Until([&] { return game::GameSession().players.playerCount == 3; }, { &host, &lou }));
    // Clears the old host's roster, so that the one read below can only come from this machine.
    lou.inbox.clear();

    // This machine joined first: the session's host moves to it.
    Quit(host, [&] { return engine::HostingFlag != 0; }, { &lou });
    const game::Maze& maze = game::GameSession();
    ASSERT_EQ(maze.players.playerCount, 2u);
    // With HOST gone from slot 0 everyone moves up by one: ME from 1 to 0, LOU from 2 to 1.
    // localSlot has to follow from 1 to 0.
    EXPECT_EQ(maze.players.slots[0].GetName(), "ME");
    EXPECT_EQ(maze.players.slots[0].colour, 3);
    EXPECT_EQ(maze.players.slots[1].GetName(), "LOU");
    EXPECT_EQ(maze.players.localSlot, 0u);
    EXPECT_EQ(engine::HostPlayerId, self);
    EXPECT_EQ(lobbyScreen.buttonsEnabled, 1) << "the lobby shows the host's buttons";
    ASSERT_TRUE(process.NetDialog());
    EXPECT_EQ(process.NetDialog()->Message(), NetProcess::kNewHostText);
    const auto roster = NextRoster(lou);
    ASSERT_TRUE(roster);
    // The new host announces the table it inherited, with the colours and heroes unchanged.
    EXPECT_EQ(roster->entries,
        (std::vector<lobby::RosterEntry> { { "ME", 3, 1, false, self }, { "LOU", 5, 0, false, lou.id } }));

    // The new host admits, hears the others' requests and launches.
    Peer kim(clock, application, port, "KIM");
    Join(kim, { &lou });
    ASSERT_TRUE(Until([&] { return maze.players.playerCount == 3; }, { &lou, &kim }));
    // KIM has joined the new host, and both joiners must ask before it launches.
    for (Peer* joiner : { &lou, &kim })
        joiner->Send(RequestToLaunch(), self);
    ASSERT_TRUE(Until([&] { return lobbyScreen.launched == 1; }, { &lou, &kim }));
    ASSERT_TRUE(
        Until([&] { return lou.Take(static_cast<std::uint8_t>(game::MessageKind::Launch)).has_value(); }, { &lou }));
    EXPECT_TRUE(errors.empty());
}

// LOU saw the host leave before this machine did: her roster naming herself host came while the
// host was still here, and was ignored. Once the host leaves here too, this machine asks her for the
// table and the mazes, and takes them from her from then on.
TEST_F(NetProcessTest, AJoinerThatHearsOfTheHostsDepartureLastFollowsTheNewHost)
{
    Peer host(clock, application, port, "HOST");
    Peer lou(clock, application, port, "LOU");
    host.Host();
    // LOU joins before this machine, the reverse of JoinPeerWith, so the session passes to her
    // when the host quits.
    JoinPeerSession(lou, host);
    JoinPeer(host, { &lou });
    const std::uint32_t self = engine::TheConnection.GetPlayerId();
    host.Send(
        Roster({ { "HOST", 0, 0, false, host.id }, { "LOU", 5, 0, false, lou.id }, { "ME", 3, 1, false, self } }));
    game::Maze& maze = game::GameSession();
    ASSERT_TRUE(Until([&] { return maze.players.playerCount == 3; }, { &host, &lou }));

    // Used twice: ignored while the old host is here, taken once LOU is the host. Only the
    // sender's standing differs.
    const Bytes claim = Roster({ { "LOU", 5, 0, false, lou.id }, { "ME", 3, 1, false, self } });
    lou.Send(claim);
    Bytes chat(35);
    lobby::WriteChatPiece(chat.data(), "LOU", "after the claim");
    lou.Send(chat);
    // The chat line was sent after the claim, so its arrival shows that the claim has been read
    // and turned down.
    ASSERT_TRUE(Until([&] { return lobbyScreen.chat.size() == 1; }, { &host, &lou }));
    EXPECT_EQ(maze.players.playerCount, 3u) << "the host is still in the session here";
    EXPECT_EQ(engine::HostPlayerId, host.id);

    // What LOU receives from here on is what this machine sends because of the host's departure.
    lou.inbox.clear();
    Quit(host, [&] { return engine::HostPlayerId == lou.id; }, { &lou });
    // Takes the given kind out of LOU's inbox and leaves other kinds there, so the two requests
    // may arrive in either order.
    const auto asked = [&](game::MessageKind kind) {
        return Until([&] { return lou.Take(static_cast<std::uint8_t>(kind)).has_value(); }, { &lou });
    };
    EXPECT_TRUE(asked(game::MessageKind::CharInfo)) << "a character, which the host answers with its table";
    EXPECT_TRUE(asked(game::MessageKind::MazeListRequest));
    lou.Send(claim);
    ASSERT_TRUE(Until([&] { return maze.players.playerCount == 2; }, { &lou }));
    EXPECT_EQ(maze.players.slots[0].GetName(), "LOU");
    // LOU takes slot 0 and this machine moves from slot 2 to slot 1.
    EXPECT_EQ(maze.players.localSlot, 1u);
    Bytes mazes(599);
    lobby::WriteMazeList(mazes.data(), std::vector<lobby::MazeListEntry> { { "Trap", "TRAP.MAZ", 0, 0, 0, 8, {} } });
    lou.Send(mazes);
    ASSERT_TRUE(Until([&] { return lobbyScreen.received.size() == 1; }, { &lou }));
    // Following a new host must not turn this machine into one.
    EXPECT_EQ(engine::HostingFlag, 0u);
    EXPECT_TRUE(errors.empty());
}

// After a maze the host took KIM, who left during it, out of its table: this machine's record moves
// up into KIM's slot with the maze's score, as the host's did.
TEST_F(NetProcessTest, AJoinersRecordMovesUpWhenTheHostsRosterLeavesOutAPlayerBeforeIt)
{
    Peer host(clock, application, port, "HOST");
    Peer kim(clock, application, port, "KIM");
    const std::uint32_t self = JoinPeerWith(host, kim);
    const std::vector<lobby::RosterEntry> three { { "HOST", 0, 0, false, host.id }, { "KIM", 1, 0, false, kim.id },
        { "ME", 2, 1, false, self } };
    host.Send(Roster(three));
    game::Maze& maze = game::GameSession();
    ASSERT_TRUE(Until([&] { return maze.players.playerCount == 3; }, { &host, &kim }));
    // Gives slots 0, 1 and 2 the scores 10, 20 and 30, so each record can be told by its score.
    for (std::uint32_t i = 0; i < 3; ++i)
        maze.players.slots[i].score = 10 * (i + 1);
    host.Send(Roster({ three[0], three[2] }));
    ASSERT_TRUE(Until([&] { return maze.players.playerCount == 2; }, { &host, &kim }));
    EXPECT_EQ(maze.players.slots[1].GetName(), "ME");
    // The record moved with its score of 30. If slot 1 had only been renamed, it would still show
    // KIM's 20.
    EXPECT_EQ(maze.players.slots[1].score, 30u);
    EXPECT_EQ(maze.players.slots[0].score, 10u);
    EXPECT_EQ(maze.players.localSlot, 1u);
}

TEST_F(NetProcessTest, JoinerTakesRosterMazesAndLaunchOnlyFromTheHost)
{
    Peer host(clock, application, port, "HOST");
    Peer rogue(clock, application, port, "ROGUE");
    const std::uint32_t self = JoinPeerWith(host, rogue);
    // Puts the rogue in the host's slot and gives ME colour 4, where the real roster below gives
    // 3.
    Bytes fake = Roster({ { "ROGUE", 2, 0, false, rogue.id }, { "ME", 4, 0, false, self } });
    Bytes mazes(599);
    lobby::WriteMazeList(mazes.data(), std::vector<lobby::MazeListEntry> { { "Trap", "TRAP.MAZ", 0, 0, 0, 8, {} } });
    Bytes launch(4);
    lobby::WriteLaunch(launch.data());
    Bytes chat(35);
    lobby::WriteChatPiece(chat.data(), "ROGUE", "last");
    // The chat line, taken from anybody, shows that everything the rogue sent before it was read.
    for (const Bytes* bytes : { &fake, &mazes, &launch, &chat })
        rogue.Send(*bytes);
    // A maze list from the host whose file climbs out of the maze folder.
    Bytes climbing(599);
    // The file name \"..\" would lead to the parent folder. The list comes from the host, so it
    // must be refused for its content and not for its sender.
    lobby::WriteMazeList(climbing.data(), std::vector<lobby::MazeListEntry> { { "Up", "..", 0, 0, 0, 8, {} } });
    host.Send(climbing);
    host.Send(Roster({ { "HOST", 0, 1, false, host.id }, { "ME", 3, 0, false, self } }));
    // Two senders have no order between them, so both are awaited: the host's roster, which
    // follows its bad list, and the rogue's chat line.
    ASSERT_TRUE(Until([&] { return game::GameSession().players.playerCount == 2 && lobbyScreen.chat.size() == 1; },
        { &host, &rogue }));
    const game::Maze& maze = game::GameSession();
    EXPECT_EQ(maze.players.slots[0].GetName(), "HOST");
    // The fake roster also has two entries; the colour 3 shows that the host's was the one taken.
    EXPECT_EQ(maze.players.slots[1].colour, 3);
    EXPECT_EQ(maze.players.localSlot, 1u);
    EXPECT_EQ(engine::HostPlayerId, host.id);
    // Covers both lists, the rogue's and the host's bad one.
    EXPECT_TRUE(lobbyScreen.received.empty());
    EXPECT_EQ(lobbyScreen.launched, 0);

    // The host's own maze list and launch are taken.
    host.Send(mazes);
    host.Send(launch);
    // The host sent its list before the launch, so once the launch is seen the list has been
    // handled.
    ASSERT_TRUE(Until([&] { return lobbyScreen.launched == 1; }, { &host, &rogue }));
    ASSERT_EQ(lobbyScreen.received.size(), 1u);
    EXPECT_EQ(lobbyScreen.received[0].file, "TRAP.MAZ");
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetProcessTest, AJoinersCharacterCarriesItsOwnNameAndHeroBeforeTheRosterAdmitsIt)
{
    Peer host(clock, application, port, "HOST");
    host.Host();
    JoinPeer(host);
    // The slots still hold another game's table; no roster has named this machine's slot yet.
    game::Maze& maze = game::GameSession();
    // Slot 0 belongs to OLDHOST, so a character built from the local slot would carry the wrong
    // name and hero.
    maze.players.localSlot = 0;
    maze.players.slots[0].SetName("OLDHOST");
    maze.players.slots[0].hero = 0;
    maze.players.slots[0].colour = 5;
    // The preferences are global, so the name is kept here and put back at the end of the test.
    const std::string ownName(game::GamePreferences().GetPlayerName());
    game::GamePreferences().SetPlayerName("ANNA");
    game::PlayerPreferences().character = game::PlayerPrefs::kKluft;
    // Sends one character and returns it as the host peer read it, or nothing when none came in
    // time. Until's own result can be ignored, because bytes stays empty in that case.
    const auto sent = [&](std::uint8_t colour) {
        process.SendCharInfoPacket(colour);
        std::optional<Bytes> bytes;
        Until([&] { return (bytes = host.Take(static_cast<std::uint8_t>(game::MessageKind::CharInfo))).has_value(); },
            { &host });
        return bytes ? lobby::ReadCharInfo(*bytes) : std::nullopt;
    };
    const auto info = sent(2);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "ANNA");
    // kKluft in the preferences goes out as hero 1, while the slot holds hero 0.
    EXPECT_EQ(info->hero, 1);
    EXPECT_EQ(info->colour, 2);
    const auto kept = sent(255);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->colour, 5) << "255 keeps the slot's colour";
    game::GamePreferences().SetPlayerName(ownName);
}

TEST_F(NetProcessTest, MigrationWithoutAnOwnSlotKeepsTheTable)
{
    Peer host(clock, application, port, "HOST");
    host.Host();
    JoinPeer(host);
    game::Maze& maze = game::GameSession();
    // Neither record is this machine's, so the migration finds no slot to move to the top.
    maze.players.playerCount = 2;
    maze.players.slots[0].SetName("HOST");
    maze.players.slots[0].networkId = host.id;
    maze.players.slots[1].SetName("OTHER");
    maze.players.slots[1].networkId = 0x7777;
    // Handed in directly while the host peer is still there; the empty queue below shows that it
    // was dealt with.
    process.DeferHostMigration();
    ASSERT_TRUE(Until([&] { return !process.HasDeferred(); }));
    // Without a slot of its own this machine must not start hosting, and the table stays whole.
    EXPECT_EQ(engine::HostingFlag, 0u);
    EXPECT_EQ(maze.players.playerCount, 2u);
    EXPECT_EQ(maze.players.slots[0].GetName(), "HOST");
}

TEST_F(NetProcessTest, AClosedSessionShowsItsMessageWithoutAFatalError)
{
    Peer host(clock, application, port, "HOST");
    // Hosted with false, unlike the other tests: when this host closes, the session ends for the
    // joiner and does not pass to it.
    host.Host(false);
    JoinPeer(host);
    host.service.Close();
    ASSERT_TRUE(Until([&] { return process.NetDialog() != nullptr; }));
    EXPECT_EQ(process.NetDialog()->Message(), NetProcess::kJoinerDisconnectedText);
    // The pump goes on over the closed session while the message waits for its OK.
    for (int i = 0; i < 50; ++i)
        process.Update();
    EXPECT_TRUE(errors.empty());
    // The connection no longer has a player once the session is closed.
    EXPECT_EQ(engine::TheConnection.GetPlayerId(), 0u);
}

TEST_F(NetProcessTest, ASendToAPlayerWhoHasGoneIsKeptInThePacketAndEndsNothing)
{
    Host();
    // An id made from this machine's own by adding 0x100, which no player in the session has; this
    // machine is alone in it.
    const std::uint32_t gone = engine::TheConnection.GetPlayerId() + 0x100;
    // The request and the character go to the host's id, so pointing it at the absent player makes
    // those sends fail as well.
    engine::HostPlayerId = gone;
    lobbyScreen.mazes.resize(1);
    struct Case {
        const char* name;
        std::function<void()> send;
    };
    const Case cases[] = {
        { "request to launch", [&] { process.SendRequestToLaunchPacket(); } },
        { "maze list", [&] { process.SendMazeListPacket(gone); } },
        { "character", [&] { process.SendCharInfoPacket(255); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        // The failure stays readable in the packet, and the empty errors list below shows that it
        // raised no error box.
        EXPECT_EQ(game::TheGamePacket.GetError(), net::kInvalidPlayer);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace frontend::test
