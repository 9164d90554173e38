/*
 * Drives packets against a fake network service, whose inbox supplies arriving messages and whose
 * sent list records outgoing ones. A player's message starts with a four-byte little-endian
 * header: the type in the low byte, the whole length, header included, in the upper 16 bits.
 * Sending takes its length from that header, and receiving checks it against the number of bytes
 * that arrived. Receive returns 0 for nothing, 1 for a system message and 2 for a player's
 * message. Waits are measured on the test clock.
 */
#include "engine/net/Packet.h"

#include "engine/net/DirectPlay.h"
#include "engine/testing/FakeNetService.h"
#include "platform/bytes/LittleEndian.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace net = platform::net;

class GamePacketStandIn final : public Packet {
public:
    // Members are built before this body runs, so the base gets a pointer to an array that is
    // already zeroed and belongs to the same object.
    GamePacketStandIn() { SetBuffer(bytes.data(), bytes.size()); }
    std::array<std::uint8_t, 3000> bytes {};
};

std::vector<std::uint8_t> PacketBytes(std::uint8_t type, std::uint16_t length, std::uint8_t fill = 0xAB)
{
    // At least four bytes are allocated so that the header store fits, then the vector is trimmed
    // to the wanted length. PacketBytes(12, 9) gives 0C 00 09 00 followed by five AB bytes.
    std::vector<std::uint8_t> bytes(length < 4 ? 4 : length, fill);
    platform::StoreLE32(bytes.data(), std::uint32_t { length } << 16 | type);
    bytes.resize(length);
    return bytes;
}

struct PacketFixture : test::NetFixture {
    PacketFixture() { packet.SetPlayerId(0x30001); }
    void Arrive(net::PlayerId from, std::vector<std::uint8_t> bytes)
    {
        fake->inbox.push_back({ from, 0x30001, std::move(bytes), net::kOk });
    }
    GamePacketStandIn packet;
};

TEST(Packet, SendsTheHeadersLengthAndType)
{
    struct Case {
        std::uint32_t to;
        bool guaranteed;
        std::uint16_t length;
        std::uint8_t type;
    };
    const Case cases[] = {
        { net::kAllPlayers, true, 19, 10 },
        { 0x20001, false, 4, 8 },
        { 0x20001, true, 3000, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes of type " << int { c.type });
        PacketFixture f;
        // The 0x500 fills the second header byte, which must affect neither type nor length: 19
        // bytes of type 10 give 0x0013050A.
        platform::StoreLE32(f.packet.bytes.data(), std::uint32_t { c.length } << 16 | 0x500 | c.type);
        if (c.to == net::kAllPlayers)
            f.packet.SendToAll(c.guaranteed);
        else
            f.packet.SendTo(c.to, c.guaranteed);
        EXPECT_FALSE(f.packet.HasError());
        EXPECT_EQ(f.packet.GetType(), c.type);
        ASSERT_EQ(f.fake->sent.size(), 1u);
        const auto& sent = f.fake->sent[0];
        EXPECT_EQ(sent.from, 0x30001u);
        EXPECT_EQ(sent.to, c.to);
        EXPECT_EQ(sent.flags, c.guaranteed ? net::kSendGuaranteed : 0u);
        EXPECT_EQ(sent.bytes.size(), c.length);
        EXPECT_EQ(sent.bytes[0], c.type);
    }
}

TEST(Packet, SendClearsAnEarlierFailure)
{
    PacketFixture f;
    platform::StoreLE32(f.packet.bytes.data(), 8u << 16 | 3);
    f.fake->sendResults = { net::kInvalidPlayer };
    f.packet.SendToAll(true);
    EXPECT_EQ(f.packet.GetError(), net::kInvalidPlayer);
    f.packet.SendToAll(true);
    EXPECT_FALSE(f.packet.HasError());
    EXPECT_EQ(f.fake->sent.size(), 2u);
}

TEST(Packet, SendRefusesALengthPastTheBuffer)
{
    PacketFixture f;
    class Small final : public Packet {
    public:
        Small() { SetBuffer(bytes.data(), bytes.size()); }
        std::array<std::uint8_t, 16> bytes {};
    } small;
    // The header claims 17 bytes while the buffer holds 16, so the send must stop before it reads
    // past the end or reaches the service.
    platform::StoreLE32(small.bytes.data(), 17u << 16 | 1);
    small.SendTo(2, true);
    EXPECT_EQ(small.GetError(), net::kInvalidParams);
    EXPECT_TRUE(f.fake->sent.empty());
}

TEST(Packet, ReceiveTellsSystemFromPlayerMessages)
{
    PacketFixture f;
    f.fake->inbox.push_back({ net::kSystemSender, 0, { 0x31, 0, 0, 0 }, net::kOk });
    f.Arrive(0x20001, PacketBytes(12, 9));

    EXPECT_EQ(f.packet.Receive(), 1);
    EXPECT_EQ(f.packet.GetSenderId(), 0u);
    EXPECT_EQ(f.packet.GetHeader(), net::kSysSessionLost);
    EXPECT_EQ(f.packet.Receive(), 2);
    EXPECT_EQ(f.packet.GetSenderId(), 0x20001u);
    EXPECT_EQ(f.packet.GetReceiverId(), 0x30001u);
    EXPECT_EQ(f.packet.GetType(), 12);
    EXPECT_EQ(f.packet.Receive(), 0);
    EXPECT_FALSE(f.packet.HasError());
    EXPECT_EQ(LocalPlayerId, 0x30001u);
}

TEST(Packet, MalformedMessagesAreDroppedAndCounted)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> longer = PacketBytes(5, 40);
    longer.resize(30); // the header claims more than arrived
    std::vector<std::uint8_t> shorter = PacketBytes(5, 20);
    shorter.resize(28, 0xAB); // more arrived than the header claims
    // Each bad message arrives between two good ones. A single Receive must skip it and return the
    // type 9 message behind it, so the caller can tell only from the counter that something was
    // dropped.
    const Case cases[] = {
        { "larger than the receive area", PacketBytes(5, 4000) },
        { "shorter than a header", { 5, 0, 3 } },
        { "empty", {} },
        { "header longer than the message", longer },
        { "header shorter than the message", shorter },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PacketFixture f;
        // A long message first, so that stale bytes would show behind the short good one.
        f.Arrive(0x20001, PacketBytes(7, 200, 0xEE));
        ASSERT_EQ(f.packet.Receive(), 2);
        f.Arrive(0x20001, c.bytes);
        f.Arrive(0x20001, PacketBytes(9, 8, 0x11));
        EXPECT_EQ(f.packet.Receive(), 2);
        EXPECT_EQ(f.packet.GetType(), 9);
        EXPECT_EQ(f.packet.GetDroppedCount(), 1u);
        EXPECT_FALSE(f.packet.HasError());
        // The good message is eight bytes long, so the 0xEE bytes left by the 200-byte one must
        // have been cleared from offset 8 to the end.
        EXPECT_TRUE(std::all_of(f.packet.bytes.begin() + 8, f.packet.bytes.end(), [](auto b) { return b == 0; }));
        EXPECT_EQ(f.test.messageBox->shown.size(), 0u);
    }
}

TEST(Packet, AFailureOfTheServiceEndsTheProgram)
{
    PacketFixture f;
    f.fake->inbox.push_back({ 0, 0, {}, net::kNoConnection });
    EXPECT_THROW(f.packet.Receive(), test::ProcessExited);
    EXPECT_EQ(f.packet.GetError(), net::kNoConnection);
    ASSERT_EQ(f.test.messageBox->shown.size(), 1u);

    f.fake->inbox.push_back({ 0x20001, 0, {}, net::kNoConnection });
    // The error from the first half is cleared, so the value checked below can only come from
    // ReceiveFrom.
    f.packet.ClearError();
    EXPECT_FALSE(f.packet.ReceiveFrom(0x20001)); // only kept in the error word here
    EXPECT_EQ(f.packet.GetError(), net::kNoConnection);
}

TEST(Packet, WaitForTimesOutAndKeepsOtherMessagesInOrder)
{
    PacketFixture f;
    f.Arrive(0x20001, PacketBytes(3, 12, 1));
    f.Arrive(0x20001, PacketBytes(4, 16, 2));
    const std::uint32_t start = f.test.clock->Milliseconds();

    // The arguments are sender, seconds and type. No type 8 message comes, so the wait runs its
    // full 30 seconds and leaves the two others for the Receive calls below.
    EXPECT_FALSE(f.packet.WaitFor(0x20001, 30, 8));

    const std::uint32_t waited = f.test.clock->Milliseconds() - start;
    EXPECT_GE(waited, 30000u);
    EXPECT_LT(waited, 30100u);
    // It slept between looks rather than spinning.
    EXPECT_LT(f.fake->receives, 31000);
    EXPECT_EQ(f.packet.Receive(), 2);
    EXPECT_EQ(f.packet.GetType(), 3);
    EXPECT_EQ(f.packet.Receive(), 2);
    EXPECT_EQ(f.packet.GetType(), 4);
    EXPECT_EQ(f.packet.Receive(), 0);
}

TEST(Packet, WaitForFindsItsTypeBehindOthers)
{
    PacketFixture f;
    f.Arrive(0x40001, PacketBytes(11, 12)); // another sender: not looked at
    f.Arrive(0x20001, PacketBytes(3, 12));
    f.Arrive(0x20001, PacketBytes(8, 20, 7));
    f.Arrive(0x20001, PacketBytes(5, 12));

    // The first type 3 message is passed over and kept, the type 8 one is taken, and types 11 and
    // 5 stay queued.
    ASSERT_TRUE(f.packet.WaitFor(0x20001, 5, 8));
    EXPECT_EQ(f.packet.GetType(), 8);
    EXPECT_EQ(f.packet.bytes[19], 7);

    // A second wait finds a message kept by the first.
    f.Arrive(0x20001, PacketBytes(3, 12));
    ASSERT_TRUE(f.packet.WaitFor(0x20001, 5, 3));
    // Both waits were answered from messages already there, so neither slept. What remains is 11,
    // 5 and the newer 3.
    EXPECT_EQ(f.test.clock->Milliseconds(), 0u);

    const std::uint8_t expected[] = { 11, 5, 3 };
    for (std::uint8_t type : expected) {
        ASSERT_EQ(f.packet.Receive(), 2);
        EXPECT_EQ(f.packet.GetType(), type);
    }
}

TEST(Packet, KindAndClassId)
{
    Packet packet;
    EXPECT_EQ(packet.GetClassId(), 0x2603);
    EXPECT_TRUE(packet.IsKindOf(0x2603));
    EXPECT_TRUE(packet.IsKindOf(0x2003));
    EXPECT_FALSE(packet.IsKindOf(0x2006));
    EXPECT_EQ(packet.GetName(), "");
}

} // namespace
} // namespace engine
