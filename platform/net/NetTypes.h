#pragma once

#include <array>
#include <cstdint>
#include <string>

// The values that the game's network code tests for: result codes, flags, system message types
// and the session description. The numbers are the ones the game's code was written against.
namespace platform::net {

using PlayerId = std::uint32_t;
using Result = std::uint32_t;
using Guid = std::array<std::uint8_t, 16>;

// Player ids with a fixed meaning.
inline constexpr PlayerId kAllPlayers = 0; // as a destination: every player but the sender
inline constexpr PlayerId kSystemSender = 0; // as a sender: the service itself
inline constexpr PlayerId kServerPlayerId = 1; // the host's server player

// Results.
inline constexpr Result kOk = 0;
inline constexpr Result kFailed = 0x80004005;
inline constexpr Result kNoInterface = 0x80004002;
inline constexpr Result kOutOfMemory = 0x8007000E;
inline constexpr Result kInvalidParams = 0x80070057;
inline constexpr Result kAccessDenied = 0x8877000A; // join refused: joining disabled or the session full
inline constexpr Result kBufferTooSmall = 0x8877001E;
inline constexpr Result kNoConnection = 0x88770050; // not in a session, or the peer is gone
inline constexpr Result kUnavailable = 0x8877005A; // the service provider cannot be used here
inline constexpr Result kInvalidPlayer = 0x88770096;
inline constexpr Result kNoMessages = 0x887700BE;
inline constexpr Result kNoSessions = 0x887700D2; // the session asked for was not found or did not answer
inline constexpr Result kNotLobbied = 0x8877042E;

// Session flags.
inline constexpr std::uint32_t kSessionJoinDisabled = 0x20;
inline constexpr std::uint32_t kSessionKeepAlive = 0x40;
inline constexpr std::uint32_t kSessionMigrateHost = 0x04;
inline constexpr std::uint32_t kSessionNoDataMessages = 0x80;
inline constexpr std::uint32_t kSessionOptimizeLatency = 0x8000;
inline constexpr std::uint32_t kSessionDirectPlayProtocol = 0x2000;

// Player flags.
inline constexpr std::uint32_t kPlayerServer = 0x100;

// Send flags.
inline constexpr std::uint32_t kSendGuaranteed = 0x1;

// Receive flags (none: the first message of any sender to any local player).
inline constexpr std::uint32_t kReceiveToPlayer = 0x2;
inline constexpr std::uint32_t kReceiveFromPlayer = 0x4;

// Enumeration flags and the flag of the callback's last call.
// Without kEnumAll only sessions that can be joined are reported.
inline constexpr std::uint32_t kEnumAll = 0x2; // also sessions that are full or refuse joins
inline constexpr std::uint32_t kEnumAsync = 0x10;
inline constexpr std::uint32_t kEnumTimedOut = 0x1;

// Open modes.
inline constexpr std::uint32_t kOpenJoin = 0x1;
inline constexpr std::uint32_t kOpenCreate = 0x2;

// System message types (the first 32-bit word of a message from kSystemSender).
inline constexpr std::uint32_t kSysCreatePlayer = 0x0003;
inline constexpr std::uint32_t kSysDestroyPlayer = 0x0005;
inline constexpr std::uint32_t kSysSessionLost = 0x0031;
inline constexpr std::uint32_t kSysHost = 0x0101;

// The longest names kept; longer names from callers or from the wire are cut.
inline constexpr std::size_t kMaxSessionName = 999;
inline constexpr std::size_t kMaxPlayerName = 255;
// The largest message the service carries.
inline constexpr std::size_t kMaxMessage = 65535;

enum class ServiceProvider { TcpIp, Ipx, Modem, Serial };

// Where a session is looked for. For TCP/IP: a host name or address to query directly (a
// broadcast address such as 255.255.255.255 queries every machine of that network; empty means
// the local network's broadcast) and the session port (0: the default port).
struct ConnectionAddress {
    ServiceProvider provider = ServiceProvider::TcpIp;
    std::string host;
    std::uint16_t port = 0;
};

inline constexpr std::uint16_t kDefaultPort = 27316;

struct SessionDesc {
    std::uint32_t flags = 0;
    Guid instance {};
    Guid application {};
    std::uint32_t maxPlayers = 0; // 0: no limit
    std::uint32_t currentPlayers = 0;
    std::string name;
};

struct PlayerInfo {
    PlayerId id = 0;
    std::uint32_t flags = 0;
    std::string name;
    bool local = false;
};

} // namespace platform::net
