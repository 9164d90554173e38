/*
 * Checks how an object is placed in the maze, which class ids it answers to, and how its position
 * and angles travel between machines. Sending builds the message in the shared TheGamePacket and
 * hands it to the network service, here a fake that records the bytes. The receiving test reads
 * that same packet directly, so no delivery is involved.
 */
#include "game/object3d/GameObject3D.h"

#include "engine/testing/FakeNetService.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "platform/bytes/LittleEndian.h"

#include <bit>
#include <gtest/gtest.h>

namespace game {
namespace {

// Reads the four bytes in little-endian order and reinterprets the bits, so a sent float can be
// compared exactly.
float StateFloatAt(const std::uint8_t* p)
{
    return std::bit_cast<float>(platform::LoadLE32(p));
}

// Differs from a plain object only in its class id, which is what the sender's flag byte depends
// on.
class ComputerPlayerStandIn : public GameObject3D {
public:
    engine::ClassId GetClassId() const override { return kComputerPlayerClass; }
};

TEST(GameObject3D, PlaceAtCellTakesColumnThenRow)
{
    GameObject3D object;
    object.PlaceAtCell(2, 5);
    // The first argument sets y and the second x: 5 x 10 + 4.5 = 54.5 and 2 x 10 + 4.5 = 24.5. The
    // matrix holds the same point as (x, height, -y).
    EXPECT_EQ(object.position, (std::array<float, 3> { 54.5f, 24.5f, 0.0f }));
    const engine::Matrix& m = object.Root().matrix;
    EXPECT_FLOAT_EQ(m[3][0], 54.5f);
    EXPECT_FLOAT_EQ(m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(m[3][2], -24.5f);
}

TEST(GameObject3D, IsKindOfItsOwnAndItsBasesIds)
{
    GameObject3D object;
    EXPECT_EQ(object.GetClassId(), 0x2801u);
    EXPECT_TRUE(object.IsKindOf(0x2801));
    EXPECT_TRUE(object.IsKindOf(0x2105));
    EXPECT_TRUE(object.IsKindOf(0x2107));
    EXPECT_FALSE(object.IsKindOf(0x2821));
}

struct ObjectStateTest : ::testing::Test {
    ObjectStateTest()
    {
        // SendObjectState sends nothing unless this is set.
        NetworkedGame = true;
        TheGamePacket.SetPlayerId(0x30001);
    }
    engine::test::NetFixture net;
};

TEST_F(ObjectStateTest, SendsPositionAndAnglesInNineteenBytes)
{
    for (const bool computer : { false, true }) {
        ComputerPlayerStandIn decoy;
        GameObject3D player;
        GameObject3D& object = computer ? decoy : player;
        object.SetPosition(12.5f, -3.25f, 1.0f);
        object.SetAngles(200, 7, 9);
        net.fake->sent.clear();
        object.SendObjectState();
        ASSERT_EQ(net.fake->sent.size(), 1u);
        const auto& sent = net.fake->sent.front();
        // Four header bytes, three floats of four bytes and three angle bytes: 4 + 12 + 3 = 19.
        ASSERT_EQ(sent.bytes.size(), 19u);
        EXPECT_EQ(sent.bytes[0], 10);
        EXPECT_EQ(sent.bytes[1], computer ? 1 : 0);
        EXPECT_EQ(platform::LoadLE16(&sent.bytes[2]), 19);
        EXPECT_EQ(StateFloatAt(&sent.bytes[4]), 12.5f);
        EXPECT_EQ(StateFloatAt(&sent.bytes[8]), -3.25f);
        EXPECT_EQ(StateFloatAt(&sent.bytes[12]), 1.0f);
        EXPECT_EQ(sent.bytes[16], 200);
        EXPECT_EQ(sent.bytes[17], 7);
        EXPECT_EQ(sent.bytes[18], 9);
    }
}

TEST_F(ObjectStateTest, NothingIsSentOutsideANetworkGame)
{
    NetworkedGame = false;
    GameObject3D object;
    object.SendObjectState();
    EXPECT_TRUE(net.fake->sent.empty());
}

TEST_F(ObjectStateTest, AppliedOnceThenConsumed)
{
    GameObject3D sender;
    sender.SetPosition(31.0f, 47.0f, 2.0f);
    sender.SetAngles(64, 1, 2);
    sender.SendObjectState();
    GameObject3D receiver;
    receiver.ReceiveObjectState(TheGamePacket);
    EXPECT_EQ(receiver.networkTargetX, 31.0f);
    EXPECT_EQ(receiver.networkTargetY, 47.0f);
    EXPECT_EQ(receiver.angles, (std::array<std::uint8_t, 3> { 64, 1, 2 }));
    EXPECT_EQ(receiver.position, (std::array<float, 3> {})) << "the position itself is the movement's";
    EXPECT_EQ(TheGamePacket.Buffer()[0], 0) << "the message is consumed";
    EXPECT_EQ(receiver.statePacket.pending, 0);

    // The target is cleared and the message marked as waiting again, so a second apply would show.
    // The zeroed type byte must stop it, and the mark must still be dropped.
    receiver.networkTargetX = 0.0f;
    receiver.statePacket.pending = 1;
    receiver.ApplyObjectState();
    EXPECT_EQ(receiver.networkTargetX, 0.0f) << "a consumed message changes nothing";
    EXPECT_EQ(receiver.statePacket.pending, 0);
}

} // namespace
} // namespace game
