#include "engine/net/DirectPlay.h"
#include "engine/testing/FakeNetService.h"
#include "game/actors/Character.h"
#include "game/actors/Cheese.h"
#include "game/actors/PlayerMessages.h"
#include "game/actors/TileClaims.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/testing/CharacterTestSupport.h"

#include <cstring>

namespace game {
namespace {

using State = Character::State;

constexpr std::uint32_t kHost = 0x20001;
constexpr std::uint32_t kJoiner = 0x30002;
constexpr std::uint32_t kStranger = 0x40003;

// Two machines of a network game over a session service that hands each message sent by one to
// the other: this machine's game packet sends, the test delivers what was sent as received.
class NetworkTest : public test::CharacterTest {
protected:
    NetworkTest()
    {
        engine::test::UseFakeNetService(env, fake);
        NetworkedGame = true;
    }
    ~NetworkTest() override { NetworkedGame = false; }

    // What this machine sent last, delivered back to it as a message from `from`.
    void DeliverLastSent(std::uint32_t from)
    {
        ASSERT_FALSE(fake->sent.empty());
        fake->inbox.push_back({ from, kJoiner, fake->sent.back().bytes });
        ASSERT_EQ(TheGamePacket.Receive(), 2);
    }
    void Queue(std::uint32_t from, std::uint8_t type, std::uint8_t cell, std::uint8_t slot = 0)
    {
        std::vector<std::uint8_t> bytes(8, 0);
        bytes[0] = type;
        bytes[2] = 8;
        bytes[4] = cell;
        bytes[5] = slot;
        fake->inbox.push_back({ from, kJoiner, bytes });
    }

    engine::test::FakeNetService* fake = nullptr;
};

TEST_F(NetworkTest, RemoteCharacterFollowsItsPlayersMessages)
{
    Character& sender = Add(1, 1);
    Character& remote = Add(1, 1, Character::kRemote);
    GameSession().players.playerCount = 1; // the two stand for one player on two machines: no bumps
    GameSession().players.slots[0].character = &remote;
    TheGamePacket.SetPlayerId(kJoiner);
    sender.SetHeading(64);
    sender.SetPosition(14.5f, 16.0f, 0.0f);

    // The direction +y held: the remote character turns and runs that way.
    player_messages::BuildMotion(TheGamePacket, sender, 2, true);
    TheGamePacket.SendToAll(false);
    DeliverLastSent(kHost);
    remote.ApplyMotionPacket(TheGamePacket);
    EXPECT_EQ(remote.Heading(), 64);
    Frames(remote, 10);
    EXPECT_EQ(remote.action.state, State::Move);
    EXPECT_GT(remote.motion.speed, 1.0f);
    EXPECT_GT(remote.position[1], 16.0f) << "it went to the sender's position and ran on in +y";

    // The jump button pressed: the remote character leaps (it was running).
    player_messages::BuildState(TheGamePacket, sender, Character::kJumpButton, true);
    TheGamePacket.SendToAll(true);
    DeliverLastSent(kHost);
    remote.ApplyStatePacket(TheGamePacket);
    remote.Update();
    EXPECT_EQ(remote.action.state, State::Leap);

    // The direction let go: it stops.
    player_messages::BuildMotion(TheGamePacket, sender, 2, false);
    TheGamePacket.SendToAll(false);
    DeliverLastSent(kHost);
    remote.ApplyMotionPacket(TheGamePacket);
    remote.buttons.fill(0);
    Frames(remote, 40);
    EXPECT_EQ(remote.action.state, State::Idle);
    EXPECT_EQ(remote.netDirectionValid, 0);
    // A remote character claims no tile itself: its machine does.
    EXPECT_EQ(tiles[remote.cellIndex].GetOwnerColor(), kNeutralColour);
}

TEST_F(NetworkTest, PickUpAnswersCountOnlyFromTheHostForTheCellAsked)
{
    engine::HostingFlag = 0;
    engine::HostPlayerId = kHost;
    TheGamePacket.SetPlayerId(kJoiner);
    Character& hero = Add(1, 1);
    hero.SetSlotIndex(2);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> dispatched; // cell, slot
    DispatchGamePacket = [&](GamePacket& packet) { dispatched.emplace_back(packet.Buffer()[4], packet.Buffer()[5]); };

    Queue(kStranger, 13, 5, 2); // granted, but not by the host
    Queue(kHost, 13, 9, 2); // granted, but another cell
    Queue(kHost, 13, 5, 1); // this cell granted to the player of slot 1: that player's pick-up
    Queue(kHost, 14, 5, 7); // refused: the answer (the slot byte means nothing in a refusal)
    EXPECT_FALSE(hero.RequestPickUp(5));
    EXPECT_EQ(dispatched, (std::vector<std::pair<std::uint8_t, std::uint8_t>> { { 9, 2 }, { 5, 1 } }));
    ASSERT_EQ(fake->sent.size(), 1u);
    EXPECT_EQ(fake->sent[0].to, kHost);
    EXPECT_EQ(fake->sent[0].bytes, (std::vector<std::uint8_t> { 12, 0, 8, 0, 5, 0, 0, 0 }));

    fake->inbox.clear();
    Queue(kHost, 13, 5, 2);
    EXPECT_TRUE(hero.RequestPickUp(5));

    // No answer at all: false after the wait.
    fake->inbox.clear();
    EXPECT_FALSE(hero.RequestPickUp(5));
}

TEST_F(NetworkTest, TheHostGrantsItsOwnPickUpsAndTellsEveryone)
{
    engine::HostingFlag = 1;
    TheGamePacket.SetPlayerId(kHost);
    Character& hero = Add(1, 1);
    hero.SetSlotIndex(3);
    std::fill_n(TheGamePacket.Buffer(), 8, std::uint8_t { 0xAA }); // what an earlier message left there
    EXPECT_TRUE(hero.RequestPickUp(7));
    ASSERT_EQ(fake->sent.size(), 1u);
    EXPECT_EQ(fake->sent[0].to, platform::net::kAllPlayers);
    // The grant names the taker at byte 5: every other machine gives the item to that slot.
    EXPECT_EQ(fake->sent[0].bytes, (std::vector<std::uint8_t> { 13, 0, 8, 0, 7, 3, 0, 0 }));
}

TEST_F(NetworkTest, TileClaimsFromPeersAreChecked)
{
    struct Case {
        std::uint8_t cell, colour;
        bool applied;
    };
    const Case cases[]
        = { { 5, 2, true }, { 15, 7, true }, { 16, 2, false }, { 255, 1, false }, { 3, 8, false }, { 3, 200, false } };
    for (const Case& c : cases) {
        std::uint8_t message[8] = { 11, 0, 8, 0, c.cell, c.colour, 0, 0 };
        EXPECT_EQ(ApplyTileClaim(message), c.applied) << int { c.cell } << " " << int { c.colour };
        if (c.applied) {
            EXPECT_EQ(tiles[c.cell].GetOwnerColor(), c.colour);
        }
    }
}

TEST_F(NetworkTest, ClaimingATileTellsTheHostOrEveryone)
{
    for (const std::uint32_t hosting : { 0u, 1u }) {
        engine::HostingFlag = hosting;
        engine::HostPlayerId = kHost;
        TheGamePacket.SetPlayerId(hosting ? kHost : kJoiner);
        Character& hero = Add(1, 1);
        hero.colour = 4;
        fake->sent.clear();
        hero.ClaimTile(6);
        ASSERT_EQ(fake->sent.size(), 1u);
        EXPECT_EQ(fake->sent[0].bytes, (std::vector<std::uint8_t> { 11, 0, 8, 0, 6, 4, 0, 0 }));
        EXPECT_EQ(fake->sent[0].to, hosting ? 0u : kHost);
        EXPECT_EQ(tiles[6].GetOwnerColor(), 4u);
        // Its own colour already: nothing is sent.
        hero.ClaimTile(6);
        EXPECT_EQ(fake->sent.size(), 1u);
        tiles[6].SetOwnerColor(kNeutralColour);
    }
}

// A character that counts its claims of the cheese.
class ClaimingCharacter : public Character {
public:
    void RequestCheese() override { ++claims; }
    int claims = 0;
};

TEST_F(NetworkTest, OnlyTheOwningMachineClaimsTheCheese)
{
    Cheese cheese;
    TheCheese = &cheese;
    cheese.SetPosition(14.5f, 14.5f, 0.0f);
    cheese.SetHolder(nullptr);
    auto& own = Add<ClaimingCharacter>(1, 1);
    auto& remote = Add<ClaimingCharacter>(1, 1, Character::kRemote);
    OfferLyingCheese(own);
    OfferLyingCheese(remote);
    EXPECT_EQ(own.claims, 1);
    EXPECT_EQ(remote.claims, 0);
    EXPECT_EQ(cheese.state, Cheese::kLying) << "the host decides";
    TheCheese = nullptr;
}

} // namespace
} // namespace game
