/*
 * Converts the lobby's messages between structs and fixed byte layouts, with multi-byte fields in
 * little-endian order. A writer fills in the header and then the fields at constant offsets; a
 * reader first has IsWhole check size, type and length, then checks the fields and gives up the
 * whole message at the first bad one. Message lengths come from the game's table of message kinds,
 * so the offsets here must fit them. No state is kept between calls, and the writers get a bare
 * pointer, so the caller must supply a buffer as long as the kind's message.
 */
#include "frontend/lobby/LobbyPackets.h"

#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "platform/bytes/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace frontend::lobby {
namespace {

using game::MessageKind;
using game::PacketHeader;

// The name takes bytes 4 to 15, then come colour, hero and, in bytes 19 to 22, the sender's id.
// Byte 18 is neither written nor read here.
constexpr std::size_t kCharNameAt = 4;
constexpr std::size_t kCharColourAt = 16;
constexpr std::size_t kCharHeroAt = 17;
constexpr std::size_t kCharSenderAt = 19;

// Entry i starts at 4 + 19 * i, so the eighth starts at 137 and ends just before 156. The kEntry
// offsets count from the start of the entry, not of the message.
constexpr std::size_t kRosterEntryAt = 4;
constexpr std::size_t kRosterEntrySize = 19;
constexpr std::size_t kEntryColourAt = 12;
constexpr std::size_t kEntryHeroAt = 13;
constexpr std::size_t kEntryReadyAt = 14;
constexpr std::size_t kEntryIdAt = 15;

// The entries follow the one-byte count, 54 bytes each, so eleven of them end just before byte
// 599. The offsets from kMazeFileAt on count from the entry's start; bytes 51 and 52 of an entry
// are left alone.
constexpr std::size_t kMazeCountAt = 4;
constexpr std::size_t kMazeEntryAt = 5;
constexpr std::size_t kMazeEntrySize = 54;
constexpr std::size_t kMazeFileAt = 32;
constexpr std::size_t kMazeGoalAt = 45;
constexpr std::size_t kMazeTimeAt = 47;
constexpr std::size_t kMazeShareAt = 49;
constexpr std::size_t kMazeSizeAt = 50;
constexpr std::size_t kMazeShotsAt = 53;

constexpr std::size_t kChatTextAt = 4;

// The kind must be in the message table, because the entry found is read straight away.
std::uint16_t LengthOf(MessageKind kind)
{
    return game::FindMessageKind(static_cast<std::uint8_t>(kind))->length;
}

// Sets type and length only. Messages that carry the protocol version in the flag byte write a
// full PacketHeader instead.
void WriteHeader(std::uint8_t* buffer, MessageKind kind)
{
    PacketHeader::WriteTypeAndLength(buffer, static_cast<std::uint8_t>(kind), LengthOf(kind));
}

// True when the message is exactly one message of the kind.
bool IsWhole(std::span<const std::uint8_t> message, MessageKind kind)
{
    // The size is compared before the header is read, so a message that is too short is refused
    // without reading past its end.
    const std::uint16_t length = LengthOf(kind);
    if (message.size() != length)
        return false;
    const PacketHeader header = PacketHeader::Read(message.data());
    return header.type == static_cast<std::uint8_t>(kind) && header.length == length;
}

// Writes at most field - 1 characters and zero-fills the rest of the field.
void WriteText(std::uint8_t* at, std::string_view text, std::size_t field)
{
    // The field must be at least one byte long, or field - 1 wraps round. A 15-character name in a
    // 12-byte field keeps 11 characters and one zero; a shorter one is padded so that old buffer
    // bytes are not sent.
    const std::size_t n = std::min(text.size(), field - 1);
    std::memcpy(at, text.data(), n);
    std::memset(at + n, 0, field - n);
}

// The text of a field that must hold its terminator; nothing when it does not.
std::optional<std::string> ReadText(const std::uint8_t* at, std::size_t field)
{
    // The search stops at the field's end, so a text without a terminator cannot run on into the
    // next field.
    const auto* end = std::find(at, at + field, std::uint8_t { 0 });
    if (end == at + field)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at));
}

// Accepts 0 to 7 and also 8, which stands for no colour chosen.
bool IsColour(std::uint8_t colour)
{
    return colour <= kNoColour;
}

bool IsHero(std::uint8_t hero)
{
    return hero < kHeroCount;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    // The name splits at its first dot. A second dot lands in the extension, where the character
    // test refuses it: "A.B.C" gives the stem "A" and the extension "B.C".
    const std::size_t dot = name.find('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || extension.size() > 3)
        return false;
    // A trailing dot, as in "MAZE.", is refused here, since an empty extension passes the length
    // test above.
    if (dot != std::string_view::npos && extension.empty())
        return false;
    // The cast to unsigned keeps bytes above 0x7F from turning negative where char is signed, so
    // they are accepted. Spaces are refused along with the control characters.
    const auto plain = [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && c != '/' && c != '\\' && c != ':' && c != '.' && c != 0x7F;
    };
    return std::all_of(stem.begin(), stem.end(), plain) && std::all_of(extension.begin(), extension.end(), plain);
}

void WriteCharInfo(std::uint8_t* buffer, const CharInfo& info, std::uint32_t senderId)
{
    PacketHeader { static_cast<std::uint8_t>(MessageKind::CharInfo), info.version, LengthOf(MessageKind::CharInfo) }
        .Write(buffer);
    WriteText(buffer + kCharNameAt, info.name, kNameField);
    buffer[kCharColourAt] = info.colour;
    buffer[kCharHeroAt] = info.hero;
    platform::StoreLE32(buffer + kCharSenderAt, senderId);
}

// The sender id in the message is not handed on; a caller has to take the sender from elsewhere.
std::optional<CharInfo> ReadCharInfo(std::span<const std::uint8_t> message)
{
    if (!IsWhole(message, MessageKind::CharInfo))
        return std::nullopt;
    CharInfo info;
    const auto name = ReadText(message.data() + kCharNameAt, kNameField);
    info.colour = message[kCharColourAt];
    info.hero = message[kCharHeroAt];
    if (!name || !IsColour(info.colour) || !IsHero(info.hero))
        return std::nullopt;
    info.name = *name;
    info.version = PacketHeader::Read(message.data()).flag;
    return info;
}

void WriteRoster(std::uint8_t* buffer, std::span<const RosterEntry> entries)
{
    const std::uint16_t length = LengthOf(MessageKind::Roster);
    // Clearing first gives the unused entries an empty name, which is what ends the loop in
    // ReadRoster. Without it, old buffer bytes could be read as further players.
    std::memset(buffer, 0, length);
    PacketHeader { static_cast<std::uint8_t>(MessageKind::Roster), kProtocolVersion, length }.Write(buffer);
    for (std::size_t i = 0; i < std::min(entries.size(), kRosterEntries); ++i) {
        std::uint8_t* at = buffer + kRosterEntryAt + i * kRosterEntrySize;
        const RosterEntry& entry = entries[i];
        WriteText(at, entry.name, kNameField);
        at[kEntryColourAt] = entry.colour;
        at[kEntryHeroAt] = entry.hero;
        at[kEntryReadyAt] = entry.ready ? 1 : 0;
        platform::StoreLE32(at + kEntryIdAt, entry.playerId);
    }
}

std::optional<Roster> ReadRoster(std::span<const std::uint8_t> message)
{
    if (!IsWhole(message, MessageKind::Roster))
        return std::nullopt;
    Roster roster;
    roster.version = PacketHeader::Read(message.data()).flag;
    for (std::size_t i = 0; i < kRosterEntries; ++i) {
        const std::uint8_t* at = message.data() + kRosterEntryAt + i * kRosterEntrySize;
        const auto name = ReadText(at, kNameField);
        if (!name)
            return std::nullopt;
        // The rest of the table is not checked once an empty name is met: names "A", "B", "" give
        // two entries, whatever follows.
        if (name->empty())
            break;
        // Only the lowest bit of the ready byte counts; the other bits are ignored.
        RosterEntry entry { *name, at[kEntryColourAt], at[kEntryHeroAt], (at[kEntryReadyAt] & 1) != 0,
            platform::LoadLE32(at + kEntryIdAt) };
        if (!IsColour(entry.colour) || !IsHero(entry.hero))
            return std::nullopt;
        roster.entries.push_back(std::move(entry));
    }
    return roster;
}

void WriteMazeListRequest(std::uint8_t* buffer)
{
    WriteHeader(buffer, MessageKind::MazeListRequest);
}

void WriteMazeList(std::uint8_t* buffer, std::span<const MazeListEntry> entries)
{
    WriteHeader(buffer, MessageKind::MazeList);
    const std::size_t count = std::min(entries.size(), kMazeListEntries);
    buffer[kMazeCountAt] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* at = buffer + kMazeEntryAt + i * kMazeEntrySize;
        const MazeListEntry& entry = entries[i];
        WriteText(at, entry.name, kMazeNameField);
        WriteText(at + kMazeFileAt, entry.file, kMazeFileField);
        platform::StoreLE16(at + kMazeGoalAt, entry.goal);
        platform::StoreLE16(at + kMazeTimeAt, entry.timeLimit);
        at[kMazeShareAt] = entry.share;
        at[kMazeSizeAt] = entry.size;
        // The three flags go into bits 0 to 2 and the upper five bits keep what the buffer held.
        // Shots {true, false, true} over 0xF8 give 0xFD.
        std::uint8_t shots = at[kMazeShotsAt] & ~std::uint8_t { 7 };
        for (std::size_t s = 0; s < kMazeShots; ++s)
            shots = static_cast<std::uint8_t>(shots | (entry.shots[s] ? 1u << s : 0u));
        at[kMazeShotsAt] = shots;
    }
}

std::optional<std::vector<MazeListEntry>> ReadMazeList(std::span<const std::uint8_t> message)
{
    if (!IsWhole(message, MessageKind::MazeList))
        return std::nullopt;
    const std::size_t count = std::min<std::size_t>(message[kMazeCountAt], kMazeListEntries);
    std::vector<MazeListEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = message.data() + kMazeEntryAt + i * kMazeEntrySize;
        const auto name = ReadText(at, kMazeNameField);
        const auto file = ReadText(at + kMazeFileAt, kMazeFileField);
        // One bad entry drops the whole list, so a caller gets either a complete list or none.
        if (!name || !file || !IsPlainFileName(*file))
            return std::nullopt;
        MazeListEntry entry { *name, *file, platform::LoadLE16(at + kMazeGoalAt), platform::LoadLE16(at + kMazeTimeAt),
            at[kMazeShareAt], at[kMazeSizeAt], {} };
        for (std::size_t s = 0; s < kMazeShots; ++s)
            entry.shots[s] = (at[kMazeShotsAt] >> s & 1) != 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A line of 45 characters gives pieces of 20, 20 and 5. They are views into the line, which must
// outlive them.
std::vector<std::string_view> SplitChatLine(std::string_view line)
{
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < line.size(); at += kChatPiece)
        pieces.push_back(line.substr(at, kChatPiece));
    return pieces;
}

void WriteChatPiece(std::uint8_t* buffer, std::string_view name, std::string_view piece)
{
    WriteHeader(buffer, MessageKind::Chat);
    // A name of up to eight characters takes 8 + 2 + 20 = 30 characters plus the terminator, which
    // fills the field. The width pads a short name but does not cut a long one; the text as a
    // whole is cut to 30 characters by the zero stored last.
    char text[kChatTextField + 1] {};
    // The views may lack a terminator, which %s needs, so both are copied into strings.
    const std::string nameText(name);
    const std::string pieceText(piece.substr(0, kChatPiece));
    std::snprintf(text, sizeof text, "%-*s: %s", kChatNameWidth, nameText.c_str(), pieceText.c_str());
    std::memcpy(buffer + kChatTextAt, text, kChatTextField);
    buffer[kChatTextAt + kChatTextField - 1] = 0;
}

std::optional<std::string> ReadChat(std::span<const std::uint8_t> message)
{
    if (!IsWhole(message, MessageKind::Chat))
        return std::nullopt;
    return ReadText(message.data() + kChatTextAt, kChatTextField);
}

} // namespace frontend::lobby
