/*
 * Pins the byte layout of the lobby's messages and checks what their readers refuse. A writer
 * fills a marked buffer, the test compares bytes or changes one, and the matching reader then
 * returns the decoded value or nothing. The messages share a four-byte header: the type in byte 0,
 * a flag byte, and the total length as a little-endian word in bytes 2 and 3. Multi-byte fields
 * are little-endian throughout, so a header read as one 32-bit number shows the length in its
 * upper half.
 */
#include "frontend/lobby/LobbyPackets.h"

#include "platform/bytes/LittleEndian.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace frontend::lobby {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A buffer as the game packet's: larger than any message, filled with a marker so that bytes a
// writer leaves alone show.
Bytes Buffer()
{
    // The longest message here is the maze list with 599 bytes, so 700 leaves marked bytes after
    // it to reveal a write past the end.
    return Bytes(700, 0xEE);
}

std::span<const std::uint8_t> Message(const Bytes& buffer)
{
    // The span's size comes from the header, so a writer must have run first. Tests that alter the
    // length byte pass a fixed size instead.
    return { buffer.data(), static_cast<std::size_t>(platform::LoadLE16(buffer.data() + 2)) };
}

TEST(LobbyPackets, CharInfoByteForByte)
{
    Bytes buffer = Buffer();
    WriteCharInfo(buffer.data(), { "ANN", 5, 1 }, 0x20003);
    // Four header bytes, twelve for the zero-padded name, colour at 16, hero at 17, an unwritten
    // byte at 18 that keeps the marker, and the id 0x20003 at 19 to 22. That makes 23, the 0x17 in
    // the length.
    const Bytes expected
        = { 0x02, 0x01, 0x17, 0x00, 'A', 'N', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0xEE, 0x03, 0x00, 0x02, 0x00 };
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 23), expected);
    const auto read = ReadCharInfo(Message(buffer));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "ANN");
    EXPECT_EQ(read->colour, 5);
    EXPECT_EQ(read->hero, 1);
    EXPECT_EQ(read->version, 1);
}

TEST(LobbyPackets, CharInfoOutOfRangeIsRefused)
{
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // Each case spoils one byte of a valid message. Colour 9 and hero 2 are the first values past
    // their ranges; the roster test below shows colour 8 being accepted.
    const Case cases[] = {
        { "colour past none", 16, 9 },
        { "hero past the two", 17, 2 },
        { "length of another kind", 2, 24 },
        { "type of another kind", 0, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes buffer = Buffer();
        WriteCharInfo(buffer.data(), { "ANN", 5, 1 }, 7);
        buffer[c.at] = c.value;
        EXPECT_FALSE(ReadCharInfo({ buffer.data(), 23 }));
    }
    Bytes unterminated = Buffer();
    WriteCharInfo(unterminated.data(), { "ANN", 5, 1 }, 7);
    // Overwrites all twelve name bytes, leaving no terminating zero inside the field.
    std::fill(unterminated.begin() + 4, unterminated.begin() + 16, 'x');
    EXPECT_FALSE(ReadCharInfo(Message(unterminated)));
    // The version is reported, not refused: the host decides what an old program gets.
    Bytes old = Buffer();
    WriteCharInfo(old.data(), { "ANN", 5, 1, 0 }, 7);
    ASSERT_TRUE(ReadCharInfo(Message(old)));
    EXPECT_EQ(ReadCharInfo(Message(old))->version, 0);
}

TEST(LobbyPackets, RosterByteForByteAndRoundTrip)
{
    const std::vector<RosterEntry> entries = {
        { "HOST", 0, 0, true, 1 },
        { "KIM", 3, 1, false, 0x20001 },
        { "LOU", 8, 0, true, 0x30001 },
    };
    Bytes buffer = Buffer();
    WriteRoster(buffer.data(), entries);
    // The length 0x9C is 156: four header bytes and eight entries of 19 bytes, whatever the number
    // of players.
    EXPECT_EQ(platform::LoadLE32(buffer.data()), 0x009C0104u);
    // The second entry, at offset 23: twelve name bytes, colour, hero, the flag, and the four-byte
    // id 0x20001.
    const Bytes second(buffer.begin() + 4 + 19, buffer.begin() + 4 + 38);
    EXPECT_EQ(second, (Bytes { 'K', 'I', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0x01, 0x00, 0x02, 0x00 }));
    // Entries past the count, and nothing past the message.
    EXPECT_TRUE(std::all_of(buffer.begin() + 4 + 3 * 19, buffer.begin() + 156, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(buffer[156], 0xEE);
    const auto roster = ReadRoster(Message(buffer));
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->entries, entries);

    // Eight entries fill every byte; a ninth is not written.
    std::vector<RosterEntry> nine(9, RosterEntry { "P", 1, 0, false, 9 });
    WriteRoster(buffer.data(), nine);
    // Eight entries of 19 bytes end exactly at byte 156, so a ninth would lie outside the message.
    EXPECT_EQ(ReadRoster(Message(buffer))->entries.size(), 8u);
}

TEST(LobbyPackets, RosterWithABadEntryIsRefusedWhole)
{
    const std::vector<RosterEntry> entries = { { "HOST", 0, 0, false, 1 }, { "KIM", 3, 1, false, 7 } };
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // The offsets hit the second entry: 4 + 19 + 12 = 35 is its colour and 36 its hero. The first
    // entry stays valid, yet the reader must return nothing at all.
    const Case cases[] = {
        { "colour 200", 4 + 19 + 12, 200 },
        { "hero 3", 4 + 19 + 13, 3 },
        { "short length", 2, 155 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes buffer = Buffer();
        WriteRoster(buffer.data(), entries);
        buffer[c.at] = c.value;
        EXPECT_FALSE(ReadRoster({ buffer.data(), 156 }));
    }
    Bytes unterminated = Buffer();
    WriteRoster(unterminated.data(), entries);
    std::fill(unterminated.begin() + 4 + 19, unterminated.begin() + 4 + 19 + 12, 'x');
    EXPECT_FALSE(ReadRoster(Message(unterminated)));
}

TEST(LobbyPackets, HeaderOnlyKindsKeepTheirFlagByte)
{
    Bytes buffer = Buffer();
    WriteMazeListRequest(buffer.data());
    // Reads as type 05, the untouched marker EE, then length 4. The writers set bytes 0, 2 and 3
    // and leave byte 1 to whoever owns the buffer.
    EXPECT_EQ(platform::LoadLE32(buffer.data()), 0x0004EE05u);
    WriteLaunch(buffer.data());
    EXPECT_EQ(platform::LoadLE32(buffer.data()), 0x0004EE08u);
    WriteRequestToLaunch(buffer.data());
    // Length 0x10 is the header plus a twelve-byte name field, and the length is the same when no
    // name is given.
    EXPECT_EQ(platform::LoadLE32(buffer.data()), 0x0010EE07u);
    EXPECT_EQ(buffer[4], 0xEE); // the lobby's request names nobody
    WriteRequestToLaunch(buffer.data(), "KIM");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data() + 4)), "KIM");
}

TEST(LobbyPackets, MazeListByteForByteAndRoundTrip)
{
    const std::vector<MazeListEntry> mazes = {
        { "Spiral Hall", "SPIRAL.MAZ", 0x1000, 125, 50, 12, { true, false, true } },
        { "Cheese Run", "CHEESE.MAZ", 0x8000, 300, 0, 16, { false, true, false } },
    };
    Bytes buffer = Buffer();
    WriteMazeList(buffer.data(), mazes);
    // 0x257 is 599: the header, a count byte, and eleven entries of 54 bytes. The size is fixed,
    // however many mazes are listed.
    EXPECT_EQ(platform::LoadLE32(buffer.data()), 0x0257EE06u);
    EXPECT_EQ(buffer[4], 2);
    // Within an entry the name takes 32 bytes and the file name 13, followed by the goal flags at
    // 45, the time at 47, share at 49, width at 50 and the shot bits at 53.
    const std::uint8_t* first = buffer.data() + 5;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 32)), "SPIRAL.MAZ");
    EXPECT_EQ(platform::LoadLE16(first + 45), 0x1000);
    EXPECT_EQ(platform::LoadLE16(first + 47), 125);
    EXPECT_EQ(first[49], 50);
    EXPECT_EQ(first[50], 12);
    EXPECT_EQ(first[51], 0xEE); // not written
    // The marker 0xEE keeps its upper five bits, 0xE8, and the low three take the shots: first and
    // third on gives 5, so the byte is 0xED.
    EXPECT_EQ(first[53], 0xE8 | 0x5); // the three shots; the other bits kept
    EXPECT_EQ(buffer[5 + 2 * 54], 0xEE); // the unused entries keep what the buffer held
    const auto read = ReadMazeList({ buffer.data(), 599 });
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, mazes);

    // A count past eleven reads as eleven.
    std::vector<MazeListEntry> eleven(11, mazes[0]);
    WriteMazeList(buffer.data(), eleven);
    // Set after writing, so the eleven stored entries are valid and the count alone is wrong.
    buffer[4] = 200;
    EXPECT_EQ(ReadMazeList({ buffer.data(), 599 })->size(), 11u);
}

TEST(LobbyPackets, MazeFilesFromTheHostArePlainNames)
{
    struct Case {
        const char* file;
        bool plain;
    };
    // A plain name has one to eight characters and, if it has a dot, an extension after it. Path
    // separators, a drive colon, spaces and a second dot are refused, so a name from the host
    // cannot point outside the maze folder.
    const Case cases[] = {
        { "SPIRAL.MAZ", true },
        { "A", true },
        { "ABCDEFGH.XYZ", true },
        { "..", false },
        { "..\\X.MAZ", false },
        { "A/B.MAZ", false },
        { "C:X.MAZ", false },
        { "ABCDEFGHI.MAZ", false },
        { "A.B.C", false },
        { "A.", false },
        { ".MAZ", false },
        { "A B.MAZ", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(IsPlainFileName(c.file), c.plain);
        Bytes buffer = Buffer();
        WriteMazeList(buffer.data(), std::vector<MazeListEntry> { { "Maze", c.file, 0, 0, 0, 8, {} } });
        // One name that is not plain makes the reader refuse the list, so the same column serves
        // both checks.
        EXPECT_EQ(ReadMazeList({ buffer.data(), 599 }).has_value(), c.plain);
    }
    Bytes unterminated = Buffer();
    WriteMazeList(unterminated.data(), std::vector<MazeListEntry> { { "Maze", "A.MAZ", 0, 0, 0, 8, {} } });
    std::fill(unterminated.begin() + 5, unterminated.begin() + 5 + 32, 'n');
    EXPECT_FALSE(ReadMazeList({ unterminated.data(), 599 }));
}

TEST(LobbyPackets, ChatLinesGoInPiecesOfTwenty)
{
    struct Case {
        std::string line;
        std::vector<std::size_t> pieces;
    };
    // An empty line gives no piece at all, and a line of exactly 20 gives one, without an empty
    // piece behind it.
    const Case cases[] = {
        { "", {} },
        { std::string(20, 'a'), { 20 } },
        { std::string(21, 'a'), { 20, 1 } },
        { std::string(38, 'a'), { 20, 18 } },
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> sizes;
        for (const std::string_view piece : SplitChatLine(c.line))
            sizes.push_back(piece.size());
        EXPECT_EQ(sizes, c.pieces) << c.line.size();
    }
}

TEST(LobbyPackets, ChatPieceCarriesThePaddedName)
{
    Bytes buffer = Buffer();
    WriteChatPiece(buffer.data(), "AB", "hello");
    // Length 0x23 is 35: the header, eight bytes of padded name, two for the colon and space,
    // twenty of text and the final zero. A full piece therefore fills the message exactly.
    EXPECT_EQ(platform::LoadLE32(buffer.data()), 0x0023EE09u);
    EXPECT_EQ(*ReadChat(Message(buffer)), "AB      : hello");
    WriteChatPiece(buffer.data(), "ABCDEFGH", std::string(20, 'z'));
    EXPECT_EQ(*ReadChat(Message(buffer)), "ABCDEFGH: " + std::string(20, 'z'));
    EXPECT_EQ(buffer[34], 0); // the last byte always ends the text
    EXPECT_EQ(buffer[35], 0xEE);
    // Without its final zero the text has no end inside the message, so the reader refuses it.
    buffer[34] = 'x';
    EXPECT_FALSE(ReadChat(Message(buffer)));
}

} // namespace
} // namespace frontend::lobby
