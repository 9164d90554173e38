/*
 * Feeds messages to a MazeDispatcher through a fake net service and checks what it changes in the
 * maze, asks of the world and sends to other players. Deliver and DeliverSystem put bytes in the
 * inbox, let TheGamePacket receive them and hand it to the dispatcher; RecordingActions notes the
 * calls that come out, and net.fake->sent holds the replies. The host decides requests and sends
 * out the results, and a joiner takes results from its host. Which machine this is lives in
 * globals, engine::HostingFlag, engine::HostPlayerId and the packet's player id, so a test sets
 * them before it delivers anything.
 */
#include "game/maze/MazeDispatcher.h"

#include "engine/net/DirectPlay.h"
#include "engine/testing/FakeNetService.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/maze/MazeMessageActions.h"
#include "game/net/GamePacket.h"
#include "game/object3d/PlayerColours.h"
#include "game/testing/GameTestSupport.h"
#include "platform/net/SystemMessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::test {
namespace {

// The order of the ids matters: when the host leaves, the lowest id left takes over, and 0x20001
// is below 0x30001. The stranger's id is in no slot.
constexpr std::uint32_t kHost = 1;
constexpr std::uint32_t kJoinerA = 0x20001;
constexpr std::uint32_t kJoinerB = 0x30001;
constexpr std::uint32_t kStranger = 0x90001;

// Records what the maze's messages asked of the world, answering as the test sets.
class RecordingActions final : public MazeMessageActions {
public:
    void ApplyObjectState(SlotCharacter& c, bool decoy, GamePacket&) override { Log("object", c, decoy); }
    void ApplyPlayerState(SlotCharacter& c, bool decoy, const GamePacket&) override { Log("state", c, decoy); }
    void ApplyPlayerMotion(SlotCharacter& c, bool decoy, const GamePacket&) override { Log("motion", c, decoy); }
    // This question and CanClaimCheese are answered but not logged, so an empty list of calls
    // means that no change was asked for.
    bool CellHasItem(std::uint32_t) const override { return hasItem; }
    void PickUpItem(SlotCharacter& c, std::uint32_t cell) override { Log("pickup " + std::to_string(cell), c); }
    bool PushWall(std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) override
    {
        // A push is given no character, so its entry names no slot, unlike those for building and
        // breaking.
        calls.push_back("push " + Where(column, row, heading, remote));
        return wallAnswer;
    }
    bool BuildWall(
        SlotCharacter& c, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) override
    {
        Log("build " + Where(column, row, heading, remote), c);
        return wallAnswer;
    }
    bool BreakWall(
        SlotCharacter& c, std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote) override
    {
        Log("break " + Where(column, row, heading, remote), c);
        return wallAnswer;
    }
    bool CanClaimCheese(const SlotCharacter&) const override { return cheeseFree; }
    void GiveCheese(SlotCharacter& c) override { Log("cheese", c); }
    void StopCarriedPowerUp(SlotCharacter& c) override { Log("stop", c); }
    void LeaveSession(SlotCharacter& c) override { Log("left", c); }

    bool hasItem = true;
    bool wallAnswer = true;
    bool cheeseFree = true;
    std::vector<std::string> calls;

private:
    static std::string Where(std::uint32_t column, std::uint32_t row, std::uint8_t heading, bool remote)
    {
        // Entries end in "decide" when the host judges a request and in "remote" when a joiner
        // applies the host's grant.
        return std::to_string(column) + "," + std::to_string(row) + " h" + std::to_string(heading)
            + (remote ? " remote" : " decide");
    }
    void Log(const std::string& what, SlotCharacter& c, bool decoy = false)
    {
        // The cast is unchecked; it holds because the fixture puts a FakeCharacter in each slot it
        // uses.
        calls.push_back(what + " slot" + std::to_string(static_cast<FakeCharacter&>(c).slot) + (decoy ? " decoy" : ""));
    }
};

using Bytes = std::vector<std::uint8_t>;

// Builds a message with its type at byte 0 and its length, little-endian, at 2 and 3; fields are
// pairs of offset and value. Type 11, length 8 with { 4, 17 } and { 5, 3 } gives 11, 0, 8, 0, 17,
// 3, 0, 0. Offsets are not checked, so each must be below the length, and the length must be at
// least 4.
Bytes Message(
    std::uint8_t type, std::uint16_t length, std::initializer_list<std::pair<std::size_t, std::uint8_t>> fields = {})
{
    Bytes bytes(length, 0);
    bytes[0] = type;
    bytes[2] = static_cast<std::uint8_t>(length);
    bytes[3] = static_cast<std::uint8_t>(length >> 8);
    for (const auto& [at, value] : fields)
        bytes[at] = value;
    return bytes;
}

// A wall request or answer: the sender's slot, the cell and the heading, the answer bit.
Bytes WallMessage(std::uint8_t type, std::uint8_t slot, std::uint32_t column, std::uint32_t row, bool bit)
{
    // The column takes the low 7 bits and the row those above: 5,6 becomes 5 + 6 x 128 = 773, sent
    // as bytes 5 and 3. A column of 128 or more would run into the row.
    const auto cell = static_cast<std::uint16_t>(column | row << 7);
    return Message(type, 10,
        { { 1, slot }, { 4, static_cast<std::uint8_t>(cell) }, { 5, static_cast<std::uint8_t>(cell >> 8) },
            { 8, static_cast<std::uint8_t>(bit) }, { 9, 64 } });
}

// A 12 x 12 maze of records with every tile, three players (the host in slot 0 and two joiners),
// seen from one of the machines over a session service that the test feeds.
class MazeDispatcherTest : public ::testing::Test {
protected:
    MazeDispatcherTest()
    {
        maze.SetWidth(12);
        maze.SetHeight(12);
        for (std::size_t i = 0; i < maze.rules.cellCount; ++i)
            maze.Pieces().PrepareTile(i, "Floor1.x");
        maze.players.playerCount = 3;
        const std::uint32_t ids[] = { kHost, kJoinerA, kJoinerB };
        for (std::uint32_t i = 0; i < 3; ++i) {
            characters[i].slot = i;
            // The three players stand at 5,5, which the wall tests rely on when they ask for a
            // cell near the sender or far from it.
            maze.players.slots[i].column = 5;
            maze.players.slots[i].row = 5;
            maze.players.slots[i].character = &characters[i];
            maze.players.slots[i].networkId = ids[i];
            // The host has colour 2, joiner A 3 and joiner B 4; the claims in the tests use these
            // numbers.
            maze.players.slots[i].colour = static_cast<std::uint8_t>(i + 2);
        }
        maze.AssignColoursAndNames();
        // The limit and the goal are set before the clock is started on them.
        maze.rules.timeLimit = 120;
        maze.rules.goalFlags = Maze::kGoalTime;
        maze.StartClock();
        engine::HostPlayerId = kHost;
        NetworkGame = true;
    }

    // This machine: the host, or joiner A.
    void Be(bool host)
    {
        // The flag and the packet's id have to change together: the id says whose machine this is,
        // and Deliver also uses it as the address of the messages it queues.
        engine::HostingFlag = host ? 1 : 0;
        TheGamePacket.SetPlayerId(host ? kHost : kJoinerA);
    }
    void Deliver(std::uint32_t from, const Bytes& bytes)
    {
        // Receive answers 2 for a player's message and 1 for one from the system sender. A failed
        // ASSERT leaves this helper before the packet is dispatched, but the calling test goes on.
        net.fake->inbox.push_back({ from, TheGamePacket.GetPlayerId(), bytes });
        ASSERT_EQ(TheGamePacket.Receive(), 2);
        dispatcher.ProcessGamePacket(TheGamePacket);
    }
    bool DeliverSystem(const Bytes& bytes)
    {
        net.fake->inbox.push_back({ platform::net::kSystemSender, TheGamePacket.GetPlayerId(), bytes });
        // An ASSERT cannot be used in a function that returns a value, hence the EXPECT.
        EXPECT_EQ(TheGamePacket.Receive(), 1);
        return dispatcher.ProcessSystemMessage(TheGamePacket);
    }

    // Members are built in this order and destroyed in reverse. The net service is therefore there
    // before the others and goes last, and the dispatcher, which refers to the maze, the actions
    // and the lists its callbacks fill, comes at the end.
    engine::test::NetFixture net;
    Maze maze;
    FakeCharacter characters[3];
    RecordingActions actions;
    std::vector<std::uint32_t> pauses;
    std::vector<std::size_t> lost;
    int becameHost = 0;
    MazeDispatcher dispatcher { maze, actions,
        { [this](std::uint32_t sender) { pauses.push_back(sender); },
            [this](std::span<const std::uint8_t> message) { lost.push_back(message.size()); },
            [this] { ++becameHost; } } };
};

TEST_F(MazeDispatcherTest, HostColoursAJoinersClaimAndRelaysItEvenWhenTheTileHasThatColour)
{
    Be(true);
    // Type 11 claims cell 17 for colour 3, joiner A's own. The host colours its tile, adds to the
    // score and sends the same bytes on to all players.
    Deliver(kJoinerA, Message(11, 8, { { 4, 17 }, { 5, 3 } }));
    EXPECT_EQ(maze.Pieces().GetTileColour(17), 3u);
    EXPECT_EQ(maze.players.slots[1].score, 1u);
    ASSERT_EQ(net.fake->sent.size(), 1u);
    EXPECT_EQ(net.fake->sent[0].to, platform::net::kAllPlayers);
    EXPECT_EQ(net.fake->sent[0].bytes, Message(11, 8, { { 4, 17 }, { 5, 3 } }));

    Deliver(kJoinerA, Message(11, 8, { { 4, 17 }, { 5, 3 } }));
    EXPECT_EQ(maze.players.slots[1].score, 1u) << "the same colour again changes nothing";
    EXPECT_EQ(net.fake->sent.size(), 2u) << "but the host still relays it";
}

TEST_F(MazeDispatcherTest, ClaimsOutsideTheMazeOrTheColoursOrFromTheWrongSenderChangeNothing)
{
    struct Case {
        const char* name;
        bool host;
        std::uint32_t from;
        Bytes bytes;
    };
    // The cases share one maze, in which tile 17 has to stay neutral throughout. Cells run from 0
    // to 143, a claim is exactly 8 bytes long, 8 is the neutral colour, and 7 belongs to none of
    // the three players.
    const Case cases[] = {
        { "cell past the maze", true, kJoinerA, Message(11, 8, { { 4, 255 }, { 5, 3 } }) },
        { "neutral colour", true, kJoinerA, Message(11, 8, { { 4, 17 }, { 5, 8 } }) },
        { "colour past the table", true, kJoinerA, Message(11, 8, { { 4, 17 }, { 5, 200 } }) },
        { "colour of no player", true, kJoinerA, Message(11, 8, { { 4, 17 }, { 5, 7 } }) },
        { "sender in no slot", true, kStranger, Message(11, 8, { { 4, 17 }, { 5, 3 } }) },
        { "short message", true, kJoinerA, Message(11, 6, { { 4, 17 }, { 5, 3 } }) },
        { "long message", true, kJoinerA, Message(11, 12, { { 4, 17 }, { 5, 3 } }) },
        { "joiner's claim straight to a joiner", false, kJoinerB, Message(11, 8, { { 4, 17 }, { 5, 4 } }) },
    };
    for (const Case& c : cases) {
        Be(c.host);
        Deliver(c.from, c.bytes);
        EXPECT_EQ(maze.Pieces().GetTileColour(17), kNeutralColour) << c.name;
        EXPECT_TRUE(net.fake->sent.empty()) << c.name;
    }
    // On a joiner the sender decides: these are the bytes that had no effect when joiner B sent
    // them in the last case.
    Be(false);
    Deliver(kHost, Message(11, 8, { { 4, 17 }, { 5, 4 } }));
    EXPECT_EQ(maze.Pieces().GetTileColour(17), 4u) << "the host's relay is taken";
    EXPECT_TRUE(net.fake->sent.empty()) << "a joiner relays nothing";
    maze.Pieces().SetTileColour(17, kNeutralColour);
    maze.players.slots[2].score = 0;
}

TEST_F(MazeDispatcherTest, CellItemRequestIsGrantedToAllOrRefusedToTheRequesterAlone)
{
    Be(true);
    // The 7 in byte 5 must be ignored. The host finds the taker by the sender's id, which is in
    // slot 2, and writes that slot into the grant, type 13.
    Deliver(kJoinerB, Message(12, 8, { { 4, 40 }, { 5, 7 } }));
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "pickup 40 slot2" }));
    ASSERT_EQ(net.fake->sent.size(), 1u);
    EXPECT_EQ(net.fake->sent[0].to, platform::net::kAllPlayers);
    EXPECT_EQ(net.fake->sent[0].bytes, Message(13, 8, { { 4, 40 }, { 5, 2 } }))
        << "the taker's slot, not the byte sent";

    actions.hasItem = false;
    Deliver(kJoinerB, Message(12, 8, { { 4, 41 } }));
    ASSERT_EQ(net.fake->sent.size(), 2u);
    EXPECT_EQ(net.fake->sent[1].to, kJoinerB);
    EXPECT_EQ(net.fake->sent[1].bytes, Message(14, 8, { { 4, 41 } }));

    Deliver(kJoinerB, Message(12, 8, { { 4, 0xFF } }));
    EXPECT_EQ(net.fake->sent.size(), 2u) << "a cell past the maze is not answered";
}

TEST_F(MazeDispatcherTest, JoinerTakesOnlyTheHostsGrantsForUsedSlots)
{
    Be(false);
    // Six messages to be dropped: two come from a joiner, and the host's four name slot 3, which
    // is unused, slots 8 and 9, and cell 250, past the last cell, 143.
    Deliver(kJoinerB, Message(13, 8, { { 4, 40 }, { 5, 2 } }));
    Deliver(kJoinerB, Message(21, 8, { { 4, 2 } }));
    Deliver(kHost, Message(13, 8, { { 4, 40 }, { 5, 3 } }));
    Deliver(kHost, Message(13, 8, { { 4, 40 }, { 5, 8 } }));
    Deliver(kHost, Message(21, 8, { { 4, 9 } }));
    Deliver(kHost, Message(13, 8, { { 4, 250 }, { 5, 2 } }));
    EXPECT_TRUE(actions.calls.empty());
    Deliver(kHost, Message(13, 8, { { 4, 40 }, { 5, 2 } }));
    Deliver(kHost, Message(21, 8, { { 4, 1 } }));
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "pickup 40 slot2", "cheese slot1" }));
}

TEST_F(MazeDispatcherTest, HostDecidesWallChangesAndAnswers)
{
    Be(true);
    // Types 17, 18 and 19 push, build and break a wall. The cell 5,6 is next to the sender's 5,5,
    // and the answer repeats the request with its bit telling whether it was granted.
    Deliver(kJoinerA, WallMessage(17, 1, 5, 6, true));
    ASSERT_EQ(net.fake->sent.size(), 1u);
    EXPECT_EQ(net.fake->sent[0].to, platform::net::kAllPlayers);
    EXPECT_EQ(net.fake->sent[0].bytes, WallMessage(17, 1, 5, 6, true));

    actions.wallAnswer = false;
    Deliver(kJoinerA, WallMessage(18, 1, 5, 6, true));
    ASSERT_EQ(net.fake->sent.size(), 2u);
    EXPECT_EQ(net.fake->sent[1].to, kJoinerA) << "a refusal goes back to the requester alone";
    EXPECT_EQ(net.fake->sent[1].bytes, WallMessage(18, 1, 5, 6, false));
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "push 5,6 h64 decide", "build 5,6 h64 decide slot1" }));

    // Requests that are not decided at all.
    actions.calls.clear();
    // The slot must be the sender's own and the cell inside the 12 x 12 maze. Such requests get no
    // refusal either: the count of sent messages stays at two.
    Deliver(kJoinerA, WallMessage(19, 2, 5, 6, true)); // another player's slot
    Deliver(kJoinerA, WallMessage(19, 1, 12, 6, true)); // column past the maze
    Deliver(kJoinerA, WallMessage(19, 1, 5, 100, true)); // row past the maze
    EXPECT_TRUE(actions.calls.empty());
    EXPECT_EQ(net.fake->sent.size(), 2u);

    // Far from where the sender stands: refused without a change.
    Deliver(kJoinerA, WallMessage(19, 1, 11, 11, true));
    // 11,11 lies in the maze but six cells from the sender both ways. wallAnswer is still false,
    // so the refusal alone would prove little; the empty list shows that the world was not even
    // asked.
    EXPECT_TRUE(actions.calls.empty());
    ASSERT_EQ(net.fake->sent.size(), 3u);
    EXPECT_EQ(net.fake->sent[2].bytes, WallMessage(19, 1, 11, 11, false));
}

TEST_F(MazeDispatcherTest, JoinerAppliesTheHostsGrantAsTheNamedPlayersChange)
{
    Be(false);
    // In a grant the slot names the player whose change it is, not the sender: this one comes from
    // the host and builds for slot 2.
    Deliver(kHost, WallMessage(18, 2, 7, 3, true));
    Deliver(kHost, WallMessage(17, 0, 7, 4, true));
    Deliver(kHost, WallMessage(19, 2, 7, 3, false)); // a refusal that is not this machine's
    Deliver(kJoinerB, WallMessage(19, 2, 7, 3, true)); // a joiner's forged grant
    Deliver(kHost, WallMessage(19, 6, 7, 3, true)); // a slot nobody plays
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "build 7,3 h64 remote slot2", "push 7,4 h64 remote" }));
    EXPECT_TRUE(net.fake->sent.empty());
}

TEST_F(MazeDispatcherTest, HostHandsTheCheeseToAClaimantThatReachesIt)
{
    Be(true);
    // The claim's byte 4 is 0, yet the cheese goes to slot 2: the claimant is found by the
    // sender's id, and the grant, type 21, names that slot.
    Deliver(kJoinerB, Message(20, 8, { { 4, 0 } }));
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "cheese slot2" }));
    ASSERT_EQ(net.fake->sent.size(), 1u);
    EXPECT_EQ(net.fake->sent[0].bytes, Message(21, 8, { { 4, 2 } }));

    // Unlike a refused item or wall request, a refused cheese claim gets no reply.
    actions.cheeseFree = false;
    Deliver(kJoinerA, Message(20, 8));
    EXPECT_EQ(actions.calls.size(), 1u);
    EXPECT_EQ(net.fake->sent.size(), 1u);

    Be(false);
    actions.cheeseFree = true;
    Deliver(kHost, Message(20, 8));
    EXPECT_EQ(actions.calls.size(), 1u) << "only the host decides a claim";
}

TEST_F(MazeDispatcherTest, StateMotionAndStopGoToTheSendersCharacter)
{
    Be(false);
    // Types 15, 16, 10 and 23 go to the character in the sender's slot as state, motion, object
    // state and stop. A 1 in byte 1 of the motion message directs it to the sender's decoy.
    Deliver(kJoinerB, Message(15, 29));
    Deliver(kJoinerB, Message(16, 29, { { 1, 1 } }));
    Deliver(kHost, Message(10, 19));
    Deliver(kJoinerB, Message(23, 4));
    // These three cause no call: a motion message one byte short of 29, and types 9 and 30.
    Deliver(kJoinerB, Message(16, 28));
    Deliver(kJoinerB, Message(9, 35));
    Deliver(kJoinerB, Message(30, 4));
    EXPECT_EQ(actions.calls,
        (std::vector<std::string> { "state slot2", "motion slot2 decoy", "object slot0", "stop slot2" }));
}

TEST_F(MazeDispatcherTest, TimeSyncFromTheHostMovesTheClock)
{
    Be(false);
    // The clock's start is in milliseconds and the time left in seconds. With 110 seconds left,
    // say, a sync of 112 seconds moves the start 2000 ms later, so that two more seconds remain.
    net.test.clock->Advance(10000);
    maze.UpdateTimeLeft();
    const std::uint32_t left = maze.clock.SecondsLeft();
    const std::uint32_t start = maze.clock.StartTime();
    // This is the global packet that Deliver receives into, so the built message is copied into a
    // vector before it is delivered.
    GamePacket& packet = TheGamePacket;
    packet.BuildTimeSync((left + 2) * 1000);
    const Bytes sync(packet.Buffer(), packet.Buffer() + 8);
    Deliver(kJoinerB, sync);
    EXPECT_EQ(maze.clock.StartTime(), start) << "only the host's clock counts";
    Deliver(kHost, sync);
    EXPECT_EQ(maze.clock.StartTime(), start + 2000);
    EXPECT_EQ(maze.UpdateTimeLeft(), left + 2);

    // One second above the limit of 120 is ignored, not cut down to 120: the start time stays
    // where the last sync put it.
    packet.BuildTimeSync(121 * 1000);
    Deliver(kHost, Bytes(packet.Buffer(), packet.Buffer() + 8));
    EXPECT_EQ(maze.clock.StartTime(), start + 2000) << "more time than the maze has is no time";
}

TEST_F(MazeDispatcherTest, PauseToggleNamesItsSenderAndNothingIsTakenOnceTheMazeIsOver)
{
    Be(false);
    Deliver(kJoinerB, Message(22, 4));
    EXPECT_EQ(pauses, (std::vector<std::uint32_t> { kJoinerB }));

    // The same pause message was taken just before, so the flag alone makes the difference. A
    // claim from the host and a player's state are dropped as well.
    maze.rules.playFlags |= Maze::kMazeOver;
    Deliver(kJoinerB, Message(22, 4));
    Deliver(kHost, Message(11, 8, { { 4, 17 }, { 5, 2 } }));
    Deliver(kJoinerB, Message(15, 29));
    EXPECT_EQ(pauses.size(), 1u);
    EXPECT_EQ(maze.Pieces().GetTileColour(17), kNeutralColour);
    EXPECT_TRUE(actions.calls.empty());
}

TEST_F(MazeDispatcherTest, PlayerWhoLeavesStopsAndIsNoLongerHeard)
{
    Be(true);
    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kJoinerB, 0, "B", false })));
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "left slot2" }));
    EXPECT_EQ(lost, (std::vector<std::size_t> { MazeDispatcher::kDestroyMessageSize }));
    EXPECT_TRUE(dispatcher.HasLeft(2));

    Deliver(kJoinerB, Message(15, 29));
    EXPECT_EQ(actions.calls.size(), 1u) << "its messages are no longer taken";
    // Both messages count as handled, since the result is true, but neither makes a character
    // leave: one id is in no slot and the other is this machine's own.
    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kStranger, 0, "X", false })));
    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kHost, 0, "H", false })))
        << "this machine's own player";
    EXPECT_EQ(actions.calls.size(), 1u);
}

// Between two runs the lobby took joiner A, who left, out of the table: joiner B moved into its
// slot and is heard in the next run.
TEST_F(MazeDispatcherTest, TheNextRunHearsThePlayerWhoMovedIntoTheSlotOfOneWhoLeft)
{
    Be(true);
    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kJoinerA, 0, "A", false })));
    maze.RemovePlayerSlot(1);
    // The slot that joiner B moved into gets the character numbered 1, so the log entry below
    // reads slot1.
    maze.players.slots[1].character = &characters[1];
    // Slot 1 is still marked as left by joiner A, because the mark goes by slot number. BeginRun
    // clears it; without this call joiner B's messages would be dropped.
    dispatcher.BeginRun();
    EXPECT_FALSE(dispatcher.HasLeft(1));
    EXPECT_EQ(dispatcher.FindSlot(kJoinerB), 1);
    Deliver(kJoinerB, Message(15, 29));
    EXPECT_EQ(actions.calls.back(), "state slot1");
}

TEST_F(MazeDispatcherTest, DestroyedGroupSessionLostAndNewHost)
{
    Be(false);
    Bytes group = platform::net::MakeDestroyPlayerMessage({ kJoinerB, 0, "B", false });
    // Byte 4 tells what was destroyed. With a 2 there the message no longer means a player, so
    // joiner B's character stays and the message is reported as not handled.
    group[4] = 2;
    EXPECT_FALSE(DeliverSystem(group));
    EXPECT_TRUE(DeliverSystem(platform::net::MakeTypeOnlyMessage(platform::net::kSysSessionLost)));
    EXPECT_TRUE(actions.calls.empty());

    // The host's player goes: joiner A, the lowest id left, hosts from now on everywhere.
    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kHost, 0, "H", false })));
    // Losing the host changes HostPlayerId at once. The hosting flags and the callback are
    // expected after the kSysHost message, which is processed even though the result is false.
    EXPECT_EQ(actions.calls, (std::vector<std::string> { "left slot0" }));
    EXPECT_EQ(engine::HostPlayerId, kJoinerA);
    EXPECT_FALSE(DeliverSystem(platform::net::MakeTypeOnlyMessage(platform::net::kSysHost)));
    EXPECT_EQ(engine::HostingFlag, 1u);
    EXPECT_TRUE(HostingGame);
    EXPECT_EQ(becameHost, 1);

    // As the host it now decides joiner B's requests.
    Deliver(kJoinerB, Message(12, 8, { { 4, 40 } }));
    ASSERT_EQ(net.fake->sent.size(), 1u);
    EXPECT_EQ(net.fake->sent[0].bytes, Message(13, 8, { { 4, 40 }, { 5, 2 } }));
}

// When the host goes, the claims it had not relayed yet are lost with it. Joiner B (not the new
// host) learns of it after the new host, joiner A, has already relayed a claim to it.
TEST_F(MazeDispatcherTest, WhenTheHostLeavesEachMachineClaimsItsTilesAgainAndTakesTheNewHostsEarlyRelays)
{
    // Be() sets up the host or joiner A, so joiner B's identity is set by hand.
    engine::HostingFlag = 0;
    TheGamePacket.SetPlayerId(kJoinerB);
    maze.players.localSlot = 2; // colour 4
    // Two tiles have this machine's colour, 4, and the one between them joiner A's, 3. After the
    // host goes, 7 and 9 are claimed again and 8 must be left alone.
    maze.ColourTile(7, 4);
    maze.ColourTile(8, 3);
    maze.ColourTile(9, 4);
    // The relay comes from a machine that is not the host yet. It has no effect now but must be
    // kept: discarding it would leave tile 20 neutral on this machine.
    Deliver(kJoinerA, Message(11, 8, { { 4, 20 }, { 5, 3 } }));
    EXPECT_EQ(maze.Pieces().GetTileColour(20), kNeutralColour) << "not from this machine's host (yet)";

    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kHost, 0, "H", false })));
    EXPECT_EQ(engine::HostPlayerId, kJoinerA);
    EXPECT_EQ(maze.Pieces().GetTileColour(20), 3u) << "the new host's relay, taken once it is the host";
    // The kept relay is applied without being sent on, so both messages are repeated claims. They
    // go to the new host alone, which decides them.
    ASSERT_EQ(net.fake->sent.size(), 2u);
    EXPECT_EQ(net.fake->sent[0].to, kJoinerA);
    EXPECT_EQ(net.fake->sent[0].bytes, Message(11, 8, { { 4, 7 }, { 5, 4 } }));
    EXPECT_EQ(net.fake->sent[1].to, kJoinerA);
    EXPECT_EQ(net.fake->sent[1].bytes, Message(11, 8, { { 4, 9 }, { 5, 4 } }));
}

// Joiner A becomes the host: joiner B, which saw the old host go first, already sent it a claim.
TEST_F(MazeDispatcherTest, TheNewHostTakesAndRelaysTheClaimsSentToItBeforeItSawTheOldHostLeave)
{
    Be(false);
    maze.players.localSlot = 1; // colour 3
    maze.ColourTile(5, 3);
    // This machine is still a joiner, so the claim is neither applied nor relayed, but it has to
    // be kept for the change of host.
    Deliver(kJoinerB, Message(11, 8, { { 4, 30 }, { 5, 4 } }));
    EXPECT_EQ(maze.Pieces().GetTileColour(30), kNeutralColour);
    EXPECT_TRUE(net.fake->sent.empty());

    EXPECT_TRUE(DeliverSystem(platform::net::MakeDestroyPlayerMessage({ kHost, 0, "H", false })));
    EXPECT_EQ(maze.Pieces().GetTileColour(30), 4u);
    // The kept claim is relayed first, then this machine's own tile 5 follows. Both go to all
    // players, as the new host decides claims itself. The destroy message is enough to start this;
    // no kSysHost message has been delivered.
    ASSERT_EQ(net.fake->sent.size(), 2u);
    EXPECT_EQ(net.fake->sent[0].to, platform::net::kAllPlayers);
    EXPECT_EQ(net.fake->sent[0].bytes, Message(11, 8, { { 4, 30 }, { 5, 4 } }));
    EXPECT_EQ(net.fake->sent[1].to, platform::net::kAllPlayers);
    EXPECT_EQ(net.fake->sent[1].bytes, Message(11, 8, { { 4, 5 }, { 5, 3 } }));
}

} // namespace
} // namespace game::test
