/*
 * Checks the four-byte header that begins a message, the messages built in a packet's own buffer,
 * and the table giving each message type its length and delivery. The header is a little-endian
 * word with the type lowest, then a flag byte, then a 16-bit length that counts the header too.
 */
#include "game/net/GamePacket.h"

#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GamePacket, HeaderWordHoldsTypeFlagAndLength)
{
    const PacketHeader header { 17, 3, 10 };
    // 17 + 3 x 256 + 10 x 65536 = 0x000A0311.
    EXPECT_EQ(header.ToWord(), 0x000A0311u);
    std::uint8_t bytes[4] {};
    header.Write(bytes);
    EXPECT_EQ(bytes[0], 17);
    EXPECT_EQ(bytes[1], 3);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(PacketHeader::Read(bytes), header);
}

TEST(GamePacket, TypeAndLengthLeaveTheFlagByte)
{
    // The flag byte holds a value beforehand so that overwriting it would show.
    std::uint8_t bytes[4] = { 0, 0x5A, 0, 0 };
    PacketHeader::WriteTypeAndLength(bytes, 22, 4);
    EXPECT_EQ(PacketHeader::Read(bytes), (PacketHeader { 22, 0x5A, 4 }));
}

TEST(GamePacket, AnswersThePacketsIdsOnly)
{
    for (std::uint32_t id = 0x2000; id < 0x2900; ++id)
        EXPECT_EQ(TheGamePacket.IsKindOf(id), id == 0x2603 || id == 0x2003) << std::hex << id;
    EXPECT_EQ(TheGamePacket.GetClassId(), 0x2603u);
}

TEST(GamePacket, PauseAndTimeSyncAreBuiltInTheBuffer)
{
    GamePacket packet;
    packet.BuildPause();
    EXPECT_EQ(packet.GetType(), 22);
    EXPECT_EQ(packet.GetHeader() >> 16, 4u);
    // Reuses the same buffer, so type and length must replace those of the pause. 45000 is 0xAFC8
    // and is stored after the header, low byte first.
    packet.BuildTimeSync(45000);
    EXPECT_EQ(packet.GetType(), 24);
    EXPECT_EQ(packet.GetHeader() >> 16, 8u);
    EXPECT_EQ(packet.Buffer()[4], 0xC8);
    EXPECT_EQ(packet.Buffer()[5], 0xAF);
    EXPECT_EQ(packet.GetTimeSyncMilliseconds(), 45000u);
}

TEST(GamePacket, KindTableListsEachKindOnceWithItsLength)
{
    struct Case {
        std::uint8_t type;
        std::uint16_t length;
        bool guaranteed;
    };
    // Type 10 has the 19 bytes that SendObjectState sends.
    const Case cases[] = { { 2, 23, true }, { 4, 156, true }, { 6, 599, true }, { 10, 19, false }, { 16, 29, false },
        { 17, 10, true }, { 22, 4, true }, { 23, 4, true }, { 24, 8, false } };
    for (const Case& c : cases) {
        const auto info = FindMessageKind(c.type);
        ASSERT_TRUE(info) << int { c.type };
        EXPECT_EQ(info->length, c.length) << info->name;
        EXPECT_EQ(info->guaranteed, c.guaranteed) << info->name;
    }
    for (std::uint8_t unused : { 0, 1, 3, 25, 255 })
        EXPECT_FALSE(FindMessageKind(unused)) << int { unused };
    // Only nine kinds are spelled out above; the count catches one added or dropped elsewhere in
    // the table.
    EXPECT_EQ(MessageKindTable().size(), 22u);
}

} // namespace
} // namespace game
