/*
 * Checks how a player turns the held direction and buttons into turning, running and pushing, and
 * what it sends and waits for in a network game. A test places a player on the maze grid, sets the
 * input or motion fields by hand, runs single frames of a state and reads back heading, speed and
 * snippet. The network tests put a fake session service under the game: sent messages pile up in
 * its list, and answers are queued in its inbox before the call that waits for them. Their fixture
 * turns process-wide settings on, and its destructor turns the network flag and the session clock
 * off again.
 */
#include "game/actors/Player.h"

#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/net/DirectPlay.h"
#include "engine/testing/FakeNetService.h"
#include "game/files/WallKinds.h"
#include "game/maze/Maze.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PlayerMessages.h"
#include "game/testing/CharacterTestSupport.h"
#include "platform/bytes/LittleEndian.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace game {
namespace {

using State = Character::State;
namespace msg = player_message;

// An input device whose direction and buttons the test sets; a press lasts one frame.
class ScriptedInput : public engine::Input {
public:
    void Update() override { }
    engine::DirectionCode GetDirection() const override { return direction; }
    void GetAxis(float& x, float& y) const override { x = y = 0.0f; }
    // A press is an edge: down in this frame and up in the one before. Codes of 8 and more read as
    // up instead of running past the arrays.
    bool WasPressed(std::uint32_t code) const override { return code < 8 && down[code] && !before[code]; }
    bool WasReleased(std::uint32_t code) const override { return code < 8 && !down[code] && before[code]; }
    bool IsDown(std::uint32_t code) const override { return code < 8 && down[code]; }
    // The next frame's buttons: this frame's become the previous ones.
    void Next() { before = down; }

    engine::DirectionCode direction = engine::direction::kNone;
    std::array<bool, 8> down {};
    std::array<bool, 8> before {};
};

// Input headings are the direction code's: code c points at 16 c - 16.
engine::DirectionCode CodeFor(std::uint8_t heading)
{
    // Integer division drops what lies below a step of 16: 0 gives code 1, 64 gives 5, 128 gives 9
    // and 240 gives 16.
    return static_cast<engine::DirectionCode>(heading / 16 + 1);
}

class PlayerTest : public test::CharacterTest {
protected:
    Player& AddPlayer(std::uint32_t row = 1, std::uint32_t column = 1)
    {
        Player& player = Add<Player>(row, column);
        player.input = &input;
        return player;
    }
    // Runs one frame of the state the player is in.
    static void Step(Player& player) { player.RunState(player.action.state); }
    // The snippet the player plays, or goes to through a transition.
    static std::string Snippet(const Player& player)
    {
        // During a transition the snippet asked for is still waiting in pendingSnippet. Choosing
        // by state lets a test accept a start with or without a transition before it.
        return player.action.state == State::Transition ? player.action.pendingSnippet.data()
                                                        : player.action.snippet.data();
    }

    ScriptedInput input;
};

TEST_F(PlayerTest, StandingTurnsAtOnceOrStartsRunningAlongTheHeldDirection)
{
    // Headings wrap at 256, so 240 is a turn of just 16 the short way round from 0. Even that
    // small a difference turns the player instead of starting a run.
    struct Case {
        std::uint8_t held;
        bool runs;
    } cases[] = { { 0, true }, { 48, false }, { 64, false }, { 240, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.held));
        Player& player = AddPlayer();
        player.SetHeading(0);
        input.direction = CodeFor(c.held);
        Step(player);
        if (c.runs) {
            EXPECT_EQ(player.action.state == State::Transition ? player.action.pendingState : player.action.state,
                State::Move);
            EXPECT_EQ(player.Heading(), 0);
        } else {
            EXPECT_EQ(player.Heading(), c.held) << "the turn is made at once";
            EXPECT_EQ(player.action.state, State::Idle);
        }
    }
}

TEST_F(PlayerTest, PushingAFalseWallRunsThroughItAndOtherWallsArePushed)
{
    // The wall stands on the side that heading 0 faces. 250 is 6 short of a full turn and still
    // counts as facing it, while 40 is 40 away from 0 and 24 away from 64, so no side is faced.
    // The 250 row has a false wall yet expects a push, so running through depends on the heading
    // as well as on the wall's kind.
    struct Case {
        const char* what;
        std::uint16_t kind;
        std::uint8_t heading;
        const char* snippet; // null: nothing starts
    } cases[] = {
        { "false wall ahead", kFalseWall, 0, "Run" },
        { "plain wall ahead", kPlainWall, 0, "PUSH" },
        { "facing squarely from the odd octant", kFalseWall, 250, "PUSH" },
        { "not facing a side", kFalseWall, 40, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wall of the case before would still stand, so the grid is emptied and its 16 tiles
        // are set again before the next wall goes up.
        TheCellGrid.Clear();
        TheCellGrid.SetSize(4, 4);
        for (std::uint32_t i = 0; i < 16; ++i)
            TheCellGrid.SetTile(i, &tiles[i]);
        PutWall(true, 1, 1, c.kind);
        Player& player = AddPlayer();
        player.SetHeading(c.heading);
        input.down[Character::kPushButton] = true;
        Step(player);
        input.down = input.before = {};
        if (c.snippet) {
            EXPECT_EQ(Snippet(player), c.snippet);
            if (std::string_view(c.snippet) == "Run")
                EXPECT_EQ(player.motion.speed, Player::kFalseWallSpeed);
        } else {
            EXPECT_STREQ(player.action.snippet.data(), "IDLE");
        }
    }
}

TEST_F(PlayerTest, AReversalStopsTheRunBySpeed)
{
    // The held heading of 128 is half of 256, a full reversal. At speed 4 the run ends through
    // STOP, at speed 2 it goes to IDLE; the test leaves open where between the two the limit lies.
    for (const auto& [speed, snippet] : { std::pair { 4.0f, "STOP" }, std::pair { 2.0f, "IDLE" } }) {
        SCOPED_TRACE(snippet);
        Player& player = AddPlayer();
        player.SetHeading(0);
        player.motion.speed = speed;
        input.direction = CodeFor(128);
        player.RunState(State::Move);
        EXPECT_EQ(Snippet(player), snippet);
    }
}

TEST_F(PlayerTest, RunningTurnsAtMostAnEighthOfAQuarterAFrame)
{
    Player& player = AddPlayer();
    player.SetHeading(0);
    input.direction = CodeFor(64);
    // The held heading is 64 away, but a frame turns the player by 8 at most: 0, 8, 16. At that
    // pace the quarter turn takes eight frames. The first frame sets the starting speed and the
    // second multiplies it.
    player.RunState(State::Move);
    EXPECT_EQ(player.Heading(), 8);
    EXPECT_FLOAT_EQ(player.motion.speed, 1.4f) << "a run starts at 1.4";
    player.RunState(State::Move);
    EXPECT_EQ(player.Heading(), 16);
    EXPECT_FLOAT_EQ(player.motion.speed, 1.4f * Character::kAcceleration);
}

TEST_F(PlayerTest, StickyFloorHoldsTheRunAndLeavingItRestoresTheSpeed)
{
    Player& player = AddPlayer();
    player.SetHeading(0);
    player.motion.speed = 3.0f;
    input.direction = CodeFor(0);
    tiles[player.cellIndex].SetKind(Tile::kSticky);
    player.RunState(State::Move);
    EXPECT_EQ(player.motion.onSticky, 1);
    EXPECT_FLOAT_EQ(player.motion.maxSpeed, 0.3f);
    // The speed of 3.0 is cut to the new limit within the same frame. It may end up lower still,
    // hence a bound and not an equality.
    EXPECT_LE(player.motion.speed, 0.3f);
    // A run that starts again on the sticky floor starts at the crawl.
    player.motion.speed = 0.0f;
    player.RunState(State::Move);
    EXPECT_FLOAT_EQ(player.motion.speed, 0.3f);
    // The slowing follows the tile under the player, so changing that tile's kind is enough to
    // leave the sticky floor without moving.
    tiles[player.cellIndex].SetKind(Tile::kPlain);
    player.RunState(State::Move);
    EXPECT_EQ(player.motion.onSticky, 0);
    EXPECT_FLOAT_EQ(player.motion.maxSpeed, Character::kMaxSpeed);
    EXPECT_EQ(Snippet(player), "RUN");
}

// Makes this machine a joiner in slot 1 with the host elsewhere. A test that needs the host's side
// sets HostingFlag itself.
class NetworkPlayerTest : public PlayerTest {
protected:
    static constexpr std::uint32_t kHost = 0x30001;
    static constexpr std::uint32_t kMe = 0x30002;

    NetworkPlayerTest()
    {
        // The session service of this fixture's platform is a fake that records what is sent.
        engine::test::UseFakeNetService(env, fake);
        NetworkedGame = true;
        engine::HostPlayerId = kHost;
        TheGamePacket.SetPlayerId(kMe);
        GameSession().players.localSlot = 1;
    }
    ~NetworkPlayerTest() override
    {
        // Both settings are process-wide and would otherwise still be on when the next test
        // starts.
        NetworkedGame = false;
        GameSession().clock.SetRunning(false);
    }
    std::vector<engine::test::FakeNetService::Sent> SentOfKind(MessageKind kind) const
    {
        std::vector<engine::test::FakeNetService::Sent> found;
        for (const auto& sent : fake->sent)
            if (!sent.bytes.empty() && sent.bytes[0] == static_cast<std::uint8_t>(kind))
                found.push_back(sent);
        return found;
    }
    // A request answer from `from` for the slot and the cell of (row, column).
    void Answer(
        std::uint32_t from, MessageKind kind, std::uint8_t slot, std::uint32_t row, std::uint32_t column, bool granted)
    {
        std::vector<std::uint8_t> bytes(msg::kRequestLength);
        bytes[0] = static_cast<std::uint8_t>(kind);
        bytes[1] = slot;
        platform::StoreLE16(&bytes[2], msg::kRequestLength);
        // The column takes the low seven bits and the row the bits above: row 1, column 1 gives 1
        // + 128 = 129, and row 2, column 2 gives 258.
        platform::StoreLE16(&bytes[msg::kRequestCell], static_cast<std::uint16_t>(column | row << 7));
        bytes[msg::kRequestGranted] = granted ? 1 : 0;
        fake->inbox.push_back({ from, kMe, bytes });
    }

    engine::test::FakeNetService* fake = nullptr;
};

TEST_F(NetworkPlayerTest, AHeldButtonIsSentOnceWhenPressedAndOnceWhenReleased)
{
    Player& player = AddPlayer();
    player.SetPosition(14.5f, 24.5f, 0.0f);
    player.SetAngles(64, 2, 3);
    player.SendState(Character::kPushButton, 1);
    player.SendState(Character::kPushButton, 1);
    player.SendState(Character::kPushButton, 0);
    // Three calls make two messages, as the second call repeats the state already sent.
    const auto sent = SentOfKind(MessageKind::PlayerState);
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<std::uint8_t>& bytes = sent[0].bytes;
    ASSERT_EQ(bytes.size(), msg::kLength);
    EXPECT_EQ(bytes[1], 0) << "from a human";
    EXPECT_EQ(platform::LoadLE16(&bytes[2]), msg::kLength);
    EXPECT_EQ(bytes[msg::kButton], Character::kPushButton);
    EXPECT_EQ(bytes[msg::kBit] & 1, 1);
    float x = 0.0f;
    // The float is copied out because its place in the byte buffer need not be aligned for a
    // float.
    std::memcpy(&x, &bytes[msg::kPositionX], sizeof x);
    EXPECT_EQ(x, 14.5f);
    EXPECT_EQ(bytes[msg::kAngles], 64);
    EXPECT_EQ(bytes[msg::kAngles + 2], 3);
    EXPECT_EQ(sent[1].bytes[msg::kBit] & 1, 0);
}

TEST_F(NetworkPlayerTest, MotionIsSentOnlyWhenItChangesAndHoldsOffTheKeepAlive)
{
    Player& player = AddPlayer();
    player.motion.direction = 2;
    engine::ModeTime = 5000;
    player.SendMotion(3, 1);
    player.SendMotion(2, 1); // the code it heads already, the flag as last sent
    // The code is still the one the player heads, but the flag drops from 1 to 0, and that change
    // alone is enough to send.
    player.SendMotion(2, 0);
    const auto motion = SentOfKind(MessageKind::PlayerMotion);
    ASSERT_EQ(motion.size(), 2u);
    EXPECT_EQ(motion[0].bytes[msg::kMotionCode] & 7, 3);
    EXPECT_EQ(motion[0].bytes[msg::kBit] & 1, 1);
    EXPECT_EQ(motion[1].bytes[msg::kBit] & 1, 0);
    EXPECT_EQ(player.lastSendTime, 5000u);

    GameSession().clock.SetRunning(true);
    fake->sent.clear();
    // 5999 is 999 ms after the last send, one short of a second, so nothing goes out. At 6000 the
    // second is full: the state is sent and the time of the last send moves on.
    engine::ModeTime = 5999;
    player.Update();
    EXPECT_TRUE(SentOfKind(MessageKind::ObjectState).empty()) << "within a second of the motion message";
    engine::ModeTime = 6000;
    player.Update();
    EXPECT_EQ(SentOfKind(MessageKind::ObjectState).size(), 1u);
    EXPECT_EQ(player.lastSendTime, 6000u);
}

TEST_F(NetworkPlayerTest, AJoinerPushesOnlyOnTheHostsAnswerForItsOwnSlotAndCell)
{
    Player& player = AddPlayer(1, 1);
    player.SetHeading(0);
    PutWall(true, 1, 1, kPlainWall);
    std::vector<std::uint8_t> dispatched;
    DispatchGamePacket = [&](GamePacket& packet) { dispatched.push_back(packet.GetType()); };
    // Meanwhile: another player's grant, an answer for another cell, and a message from a
    // machine that is not the host; then the answer.
    Answer(kHost, MessageKind::Push, 2, 1, 1, true);
    Answer(kHost, MessageKind::Push, 1, 2, 2, true);
    Answer(0x30003, MessageKind::Push, 1, 1, 1, false);
    Answer(kHost, MessageKind::Push, 1, 1, 1, true);
    // The answers are queued beforehand because the call waits for its answer before it returns.
    // The fitting grant is last in the inbox, so the three messages ahead of it have to be passed
    // over without ending the wait.
    EXPECT_TRUE(player.TryPushWall(1, 1, 0));
    // The message from the third machine is not among the two, and its refusal did not decide the
    // push.
    EXPECT_EQ(dispatched.size(), 2u) << "the host's other messages went to the maze";
    const auto requests = SentOfKind(MessageKind::Push);
    ASSERT_EQ(requests.size(), 1u);
    const std::vector<std::uint8_t>& bytes = requests[0].bytes;
    ASSERT_EQ(bytes.size(), msg::kRequestLength);
    EXPECT_EQ(requests[0].to, kHost);
    EXPECT_EQ(bytes[1], 1) << "the local slot";
    // Column and row take seven bits each, so the mask keeps 14 bits and leaves the top two
    // unchecked.
    EXPECT_EQ(platform::LoadLE16(&bytes[msg::kRequestCell]) & 0x3FFF, 1 | 1 << 7);
    EXPECT_EQ(bytes[msg::kRequestGranted] & 1, 1);
    EXPECT_EQ(bytes[msg::kRequestHeading], 0);

    fake->inbox.clear();
    Answer(kHost, MessageKind::Push, 1, 1, 1, false);
    EXPECT_FALSE(player.TryPushWall(1, 1, 0)) << "refused";
    // The handler refers to a vector local to this test, so it is taken off before the vector is
    // gone.
    DispatchGamePacket = nullptr;
}

TEST_F(NetworkPlayerTest, TheCheeseClaimGoesToTheHostAndTheHostsGrantNamesTheTakersSlot)
{
    Player& player = AddPlayer(1, 1);
    player.SetSlotIndex(1);
    std::fill_n(TheGamePacket.Buffer(), msg::kCheeseLength, std::uint8_t { 0xAA }); // an earlier message's bytes
    player.RequestCheese();
    ASSERT_EQ(fake->sent.size(), 1u);
    EXPECT_EQ(fake->sent[0].to, kHost);
    // Byte 0 is the kind and bytes 2 and 3 the length, low byte first. The zeros behind them show
    // that the whole message is written, since an untouched byte would read 0xAA. The claim names
    // no slot, although the player's is 1.
    EXPECT_EQ(fake->sent[0].bytes, (std::vector<std::uint8_t> { 20, 0, 8, 0, 0, 0, 0, 0 }));

    // On the host the same call has nobody to ask: it sends the grant to all players, with the
    // slot in byte 4.
    engine::HostingFlag = 1;
    player.RequestCheese();
    ASSERT_EQ(fake->sent.size(), 2u);
    EXPECT_EQ(fake->sent[1].to, platform::net::kAllPlayers);
    EXPECT_EQ(fake->sent[1].bytes, (std::vector<std::uint8_t> { 21, 0, 8, 0, 1, 0, 0, 0 })) << "the local slot";

    // A computer player on the host takes the cheese: the others give it to that player's slot.
    Player& computer = AddPlayer(2, 2);
    // Slot 3 differs from the local slot 1, so a grant that named this machine's own player would
    // show.
    computer.SetSlotIndex(3);
    std::fill_n(TheGamePacket.Buffer(), msg::kCheeseLength, std::uint8_t { 0xAA });
    computer.RequestCheese();
    ASSERT_EQ(fake->sent.size(), 3u);
    EXPECT_EQ(fake->sent[2].to, platform::net::kAllPlayers);
    EXPECT_EQ(fake->sent[2].bytes, (std::vector<std::uint8_t> { 21, 0, 8, 0, 3, 0, 0, 0 })) << "the taker's slot";
}

TEST_F(NetworkPlayerTest, OnlyWallItemsWaitForTheHost)
{
    Player& player = AddPlayer(1, 1);
    player.SetHeading(0);
    test::FakePowerUp speed(0x2831, 0x31, false);
    test::FakePowerUp breaker(0x2841, 59, true);
    player.powerUps.carried = &speed;
    // No answer is in the inbox, so this yes was given without the host.
    EXPECT_TRUE(player.RequestWallChange());
    EXPECT_TRUE(SentOfKind(MessageKind::BreakWall).empty());

    player.powerUps.carried = &breaker;
    Answer(kHost, MessageKind::BreakWall, 1, 1, 1, true);
    EXPECT_TRUE(player.RequestWallChange());
    Answer(kHost, MessageKind::BreakWall, 1, 1, 1, false);
    EXPECT_FALSE(player.RequestWallChange());
    // The items are locals while the player lives on in the fixture, so its pointer is cleared
    // before they are gone.
    player.powerUps.carried = nullptr;
}

TEST_F(NetworkPlayerTest, TheHostBreaksOnlyAPlainWallAndTellsEveryone)
{
    engine::HostingFlag = 1;
    Player& player = AddPlayer(1, 1);
    player.SetHeading(0);
    test::FakePowerUp breaker(0x2841, 59, true);
    player.powerUps.carried = &breaker;
    EXPECT_FALSE(player.RequestWallChange()) << "no wall ahead";
    PutWall(true, 1, 1, kPlainWall);
    EXPECT_TRUE(player.RequestWallChange());
    const auto told = SentOfKind(MessageKind::BreakWall);
    // Two calls make one message: the refusal with no wall ahead is not sent.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].bytes[msg::kRequestGranted] & 1, 1);
    player.powerUps.carried = nullptr;
}

} // namespace
} // namespace game
