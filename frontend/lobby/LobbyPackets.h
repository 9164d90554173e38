#pragma once

#include "game/net/LaunchMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The tournament lobby's messages as bytes: the writers build a message at the start of the game
// packet's buffer (header included), the readers take a received message apart. A reader answers
// nothing for a message whose length is not its kind's or whose fields are out of range (a colour
// past the eight, a hero other than the two, a name without its terminator inside its field, a
// maze file that is not a plain 8.3 name), so that no handler ever acts on bytes a peer made up.
namespace frontend::lobby {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::uint8_t kColourCount = 8;
inline constexpr std::uint8_t kNoColour = 8;
inline constexpr std::uint8_t kHeroCount = 2;
// A player name on the wire: 12 bytes with the terminator, so at most 11 characters.
inline constexpr std::size_t kNameField = 12;
inline constexpr std::size_t kRosterEntries = 8;
inline constexpr std::size_t kMazeListEntries = 11;
inline constexpr std::size_t kMazeNameField = 32;
inline constexpr std::size_t kMazeFileField = 13;
inline constexpr std::size_t kMazeShots = 3;
// A chat line goes out in pieces of at most this many characters, each behind the sender's name
// padded to the name width.
inline constexpr std::size_t kChatPiece = 20;
inline constexpr int kChatNameWidth = 8;
inline constexpr std::size_t kChatTextField = 31;

// A joiner's name, hero and wanted colour; `version` is the header's flag byte.
struct CharInfo {
    std::string name;
    std::uint8_t colour = 0;
    std::uint8_t hero = 0;
    std::uint8_t version = kProtocolVersion;
};

struct RosterEntry {
    std::string name;
    std::uint8_t colour = kNoColour;
    std::uint8_t hero = 0;
    bool ready = false;
    std::uint32_t playerId = 0;

    bool operator==(const RosterEntry&) const = default;
};

// The host's player table, in slot order; `version` is the header's flag byte.
struct Roster {
    std::vector<RosterEntry> entries;
    std::uint8_t version = kProtocolVersion;
};

// One maze of the host's chosen list.
struct MazeListEntry {
    std::string name;
    std::string file;
    std::uint16_t goal = 0;
    std::uint16_t timeLimit = 0;
    std::uint8_t share = 0;
    std::uint8_t size = 0;
    std::array<bool, kMazeShots> shots {};

    bool operator==(const MazeListEntry&) const = default;
};

// True for a plain 8.3 file name: one to eight name characters, optionally a dot and one to three
// more, none of them a path separator, a drive colon or a control character.
bool IsPlainFileName(std::string_view name);

void WriteCharInfo(std::uint8_t* buffer, const CharInfo& info, std::uint32_t senderId);
std::optional<CharInfo> ReadCharInfo(std::span<const std::uint8_t> message);

// At most kRosterEntries entries; the rest of the 156 bytes are zero.
void WriteRoster(std::uint8_t* buffer, std::span<const RosterEntry> entries);
// The entries up to the first empty name.
std::optional<Roster> ReadRoster(std::span<const std::uint8_t> message);

// The header-only kinds; their flag byte keeps what the buffer held.
void WriteMazeListRequest(std::uint8_t* buffer);
// The launch messages are the run's too: the lobby's request leaves the name bytes as they were;
// the run's start handshake names the sender.
using game::launch_message::WriteLaunch;
using game::launch_message::WriteRequestToLaunch;

// At most kMazeListEntries entries; the bytes of the unused entries stay as they were.
void WriteMazeList(std::uint8_t* buffer, std::span<const MazeListEntry> entries);
// The first `count` entries (a count past the eleven reads as eleven).
std::optional<std::vector<MazeListEntry>> ReadMazeList(std::span<const std::uint8_t> message);

// The pieces a chat line is sent in: none for an empty line.
std::vector<std::string_view> SplitChatLine(std::string_view line);
void WriteChatPiece(std::uint8_t* buffer, std::string_view name, std::string_view piece);
// The text of a chat message, empty when it has none.
std::optional<std::string> ReadChat(std::span<const std::uint8_t> message);

} // namespace frontend::lobby
