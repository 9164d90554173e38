/*
 * Checks the network layer from its bytes up to its service. The first tests fix the layout of
 * system messages and the limits of the wire decoders. The service tests then put encoded messages
 * into an EnetNetService as if machine 2 had sent them, and read what the local player receives.
 * Each such test starts from a Linked with one remote and one local player. A machine that breaks
 * the rules is dropped, which shows as a destroy message and a shorter player list.
 */
#include "platform/bytes/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/net/EnetNetService.h"
#include "platform/net/SystemMessage.h"
#include "platform/net/WireFormat.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

// Does not check the range, so callers assert the message's size first.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return LoadLE32(bytes.data() + offset);
}

TEST(SystemMessage, LayoutsTheGameReads)
{
    const PlayerInfo player { 0x30002, kPlayerServer, "Kim", false };
    const auto created = MakeCreatePlayerMessage(player, 3);
    // The fixed part is 48 bytes, and "Kim" with its terminator adds 4.
    ASSERT_EQ(created.size(), 48u + 4u);
    EXPECT_EQ(Word(created, 0), kSysCreatePlayer);
    EXPECT_EQ(Word(created, 4), 1u);
    EXPECT_EQ(Word(created, 8), 0x30002u);
    EXPECT_EQ(Word(created, 12), 3u);
    EXPECT_EQ(Word(created, 44), kPlayerServer);
    EXPECT_EQ(ReadShortName(created), "Kim");

    const auto destroyed = MakeDestroyPlayerMessage(player);
    ASSERT_EQ(destroyed.size(), 52u);
    EXPECT_EQ(Word(destroyed, 0), 5u);
    EXPECT_EQ(Word(destroyed, 4), 1u);
    EXPECT_EQ(Word(destroyed, 8), 0x30002u);

    // The type is a little-endian 32-bit word, so its lowest byte comes first.
    EXPECT_EQ(MakeTypeOnlyMessage(kSysHost), (std::vector<std::uint8_t> { 0x01, 0x01, 0, 0 }));
    EXPECT_EQ(MakeTypeOnlyMessage(kSysSessionLost), (std::vector<std::uint8_t> { 0x31, 0, 0, 0 }));
}

TEST(SystemMessage, ShortNameStaysInsideTheMessage)
{
    auto created = MakeCreatePlayerMessage({ 0x20001, 0, "Lou", false }, 1);
    // The read has to stop at the end of the message when no zero byte ends the name.
    created.pop_back(); // no terminator
    EXPECT_EQ(ReadShortName(created), "Lou");
    // Byte 32 is the low byte of the name's offset. A usable offset lies behind the 48 fixed bytes
    // and inside the message, so both 200 and 4 give an empty name.
    created[32] = 200; // an offset past the end
    EXPECT_EQ(ReadShortName(created), "");
    created[32] = 4; // an offset into the fixed part
    EXPECT_EQ(ReadShortName(created), "");
    // 20 bytes end before the offset field itself, so it must not be read.
    EXPECT_EQ(ReadShortName(std::vector<std::uint8_t>(20, 0)), "");
}

TEST(WireFormat, RoundTripsAndRefusesWhatDoesNotHoldTogether)
{
    wire::JoinAccept accept;
    accept.node = 3;
    accept.host = 1;
    accept.desc.flags = 0xA0C4;
    accept.desc.name = "Cup";
    accept.nodes = { { 2, 0x7F000001, 4000 } };
    const auto bytes = wire::Encode(accept);
    const auto decoded = wire::DecodeJoinAccept(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->node, 3u);
    EXPECT_EQ(decoded->desc.flags, 0xA0C4u);
    EXPECT_EQ(decoded->desc.name, "Cup");
    ASSERT_EQ(decoded->nodes.size(), 1u);
    EXPECT_EQ(decoded->nodes[0].port, 4000);

    // Every cut of a message, and one byte more, is refused.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(wire::DecodeJoinAccept(std::span(bytes.data(), n))) << n;
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(wire::DecodeJoinAccept(longer));

    // A count past the limit is refused before it is used.
    wire::JoinAccept many = accept;
    many.nodes.clear();
    auto crowded = wire::Encode(many);
    // With no nodes the message ends in its two-byte node count, which is overwritten with 65535.
    const std::size_t countAt = crowded.size() - 2;
    crowded[countAt] = 0xFF;
    crowded[countAt + 1] = 0xFF;
    EXPECT_FALSE(wire::DecodeJoinAccept(crowded));

    // A name longer than any sender writes is refused.
    auto player = wire::Encode(wire::Kind::PlayerCreated, { 0x20001, 0, "Al" });
    // Bytes 9 and 10 hold the name's length and the name starts at 11. The message is grown to fit
    // 65535 characters, so the length matches the data and only the limit on names can refuse it.
    player[9] = 0xFF;
    player[10] = 0xFF;
    player.resize(11 + 0xFFFF, 'a');
    EXPECT_FALSE(wire::DecodePlayer(player));

    const auto reply = wire::DecodeReply(wire::Encode(wire::Reply { 1234, accept.desc }));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->port, 1234);
    // A well-formed reply is still no query: each decoder accepts only its own kind.
    EXPECT_FALSE(wire::DecodeQuery(wire::Encode(wire::Reply { 1234, accept.desc })));
}

// A service that thinks it hosts, with machine 2 linked and owning player 0x20001, and a local
// player of its own.
struct Linked {
    Linked()
    {
        service.InjectForTest(2, wire::Encode(wire::Kind::PlayerCreated, { 0x20001, 0, "peer" }));
        EXPECT_EQ(service.CreatePlayer("me", 0, local), kOk);
    }
    // Returns the next message cut to its real size, or an empty vector when Receive gives
    // anything but kOk.
    std::vector<std::uint8_t> Next(ReceivedMessage& received)
    {
        std::vector<std::uint8_t> area(4096);
        const Result result = service.Receive(0, local, kReceiveToPlayer, area, received);
        if (result != kOk)
            return {};
        area.resize(received.size);
        return area;
    }
    // Must stay ahead of service, which is constructed from it.
    ManualClock clock;
    EnetNetService service { clock, 0 };
    PlayerId local = 0;
};

TEST(EnetNetService, ReportsPlayersAndDeliversTheirMessages)
{
    Linked f;
    ReceivedMessage received;
    auto created = f.Next(received);
    EXPECT_EQ(received.from, kSystemSender);
    EXPECT_EQ(ReadShortName(created), "peer");

    const std::uint8_t payload[] = { 1, 2, 3 };
    // The upper half of a player id is its machine: 0x20001 belongs to machine 2, so machine 2 may
    // send for it. Sent to all players, the message arrives addressed to the local one.
    f.service.InjectForTest(2, wire::Encode(0x20001, kAllPlayers, payload));
    EXPECT_EQ(f.Next(received), (std::vector<std::uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(received.from, 0x20001u);
    EXPECT_EQ(received.to, f.local);

    std::array<std::uint8_t, 2> tiny {};
    f.service.InjectForTest(2, wire::Encode(0x20001, f.local, payload));
    // The size needed is reported, but the message is gone after this call, so a second try with a
    // larger area cannot get it.
    EXPECT_EQ(f.service.Receive(0, f.local, kReceiveToPlayer, tiny, received), kBufferTooSmall);
    EXPECT_EQ(received.size, 3u);
    EXPECT_EQ(f.service.Receive(0, f.local, kReceiveToPlayer, tiny, received), kNoMessages); // taken out
}

TEST(EnetNetService, DropsAMachineThatMisbehaves)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::uint8_t payload[] = { 9 };
    const Case cases[] = {
        { "garbage", { 0xEE, 1, 2 } },
        { "a truncated message", { 4, 1, 0 } },
        { "data from a player of another machine", wire::Encode(0x30001, kAllPlayers, payload) },
        { "a player claimed for another machine", wire::Encode(wire::Kind::PlayerCreated, { 0x40001, 0, "x" }) },
        { "a second hello", wire::Encode(wire::Hello {}) },
        { "a welcome to a link it called", wire::EncodeWelcome() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for every case, since each one ends with machine 2 dropped.
        Linked f;
        ReceivedMessage received;
        f.Next(received); // the peer's creation
        f.service.InjectForTest(2, c.bytes);
        const auto destroyed = f.Next(received);
        // Guards the two reads below, which would run past the end of an empty vector if nothing
        // had arrived.
        ASSERT_EQ(destroyed.size(), kSysDestroyPlayerSize);
        EXPECT_EQ(Word(destroyed, 0), kSysDestroyPlayer);
        EXPECT_EQ(Word(destroyed, 8), 0x20001u);
        EXPECT_EQ(f.service.Players().size(), 1u); // only the local player is left
    }
}

TEST(EnetNetService, DropsAFloodingMachine)
{
    Linked f;
    const std::uint8_t payload[] = { 1 };
    const auto data = wire::Encode(0x20001, kAllPlayers, payload);
    // The <= sends one message more than the limit, with no Receive in between to empty the queue.
    for (std::size_t i = 0; i <= EnetTransport::kMaxQueuedFlooding; ++i)
        f.service.InjectForTest(2, data);
    EXPECT_EQ(f.service.Players().size(), 1u);
}

} // namespace
} // namespace platform::net
