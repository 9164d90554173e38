#pragma once

#include "platform/net/NetTypes.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The system messages that the service queues for the game, as bytes in the layout the game reads
// (little-endian 32-bit words; names are not pointers here but offsets from the message start):
//
// player created, 48 bytes and the name:  0 type 3, 4 kind (1 player), 8 id, 12 players now in the
//   session, 16 data offset (0), 20 data size (0), 24 name record size (16), 28 name flags (0),
//   32 offset of the zero-terminated short name (0: none), 36 long name offset (0), 40 parent (0),
//   44 the player's flags, 48 the short name.
// player destroyed, 52 bytes: 0 type 5, 4 kind (1 player), 8 id, 12..27 local and remote data
//   (0), 28 name record size (16), 32 name flags, 36 short name offset, 40 long name offset (all
//   0), 44 parent (0), 48 the player's flags.
// session lost (type 0x31) and host changed to this machine (type 0x101): the type alone.
namespace platform::net {

inline constexpr std::uint32_t kSysKindPlayer = 1;
inline constexpr std::size_t kSysCreatePlayerSize = 48;
inline constexpr std::size_t kSysDestroyPlayerSize = 52;
inline constexpr std::size_t kSysShortNameOffsetField = 32;

std::vector<std::uint8_t> MakeCreatePlayerMessage(const PlayerInfo& player, std::uint32_t playersNow);
std::vector<std::uint8_t> MakeDestroyPlayerMessage(const PlayerInfo& player);
std::vector<std::uint8_t> MakeTypeOnlyMessage(std::uint32_t type);

// The short name of a player-created message, at most kMaxPlayerName characters; empty when the
// message has none or its offset points outside it.
std::string ReadShortName(std::span<const std::uint8_t> message);

} // namespace platform::net
