#pragma once

#include "platform/net/NetTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Environment;
} // namespace platform

namespace platform::net {

// What the program that starts the game into a session is to do there.
inline constexpr std::uint32_t kLobbyJoinSession = 0x1;
inline constexpr std::uint32_t kLobbyCreateSession = 0x2;

// The variable that names the launch file a lobby program writes before it starts the game.
inline constexpr const char* kLobbyLaunchVariable = "PLATFORM_NET_LOBBY_LAUNCH";
// A launch file is a few lines; anything larger is not one.
inline constexpr std::size_t kMaxLobbyLaunchBytes = 16 * 1024;

// The connection settings a lobby hands the game it starts: host or join, the session (its name
// and, for a host, its maximum number of players), the player's name in the lobby and where the
// session lies.
struct LobbyConnection {
    std::uint32_t flags = 0; // kLobbyCreateSession or kLobbyJoinSession
    SessionDesc session;
    std::string playerName; // at most kMaxPlayerName characters
    ConnectionAddress address;
};

// Reads a launch file's text: one setting a line as `<word> <value>`, `#` starting a comment:
//   session host|join    what to do (required)
//   name <text>          the session's name (required)
//   player <text>        the player's name in the lobby (required)
//   address <host>       where the session lies (default: the local network's broadcast)
//   port <1-65535>       the session port (default: the game's)
//   players <1-8>        a host's maximum number of players (default 0: no limit)
// kInvalidParams, with `connection` left as it was, for an unknown word, a missing setting or a
// value out of its range.
Result ParseLobbyLaunch(std::string_view text, LobbyConnection& connection);

// The launch a lobby left for this program: kNotLobbied when the launch variable is not set;
// kInvalidParams when its file cannot be read or is no launch; kOk with `connection` filled.
Result ReadLobbyLaunch(const Environment& env, LobbyConnection& connection);

} // namespace platform::net
