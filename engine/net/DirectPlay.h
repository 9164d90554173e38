#pragma once

#include "platform/net/LobbyLaunch.h"
#include "platform/net/NetService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The engine's thin layer over the platform's session service: one global service with its
// creation, session hosting, joining and enumeration, the session description and the release.
// Every function answers the service's result code; kFailed when there is no service unless said
// otherwise.
namespace engine {

using NetResult = platform::net::Result;

// The lobby that launched the program: the launch it left (platform/net/LobbyLaunch.h) and what
// reading it answered.
struct Lobby {
    NetResult status = platform::net::kNotLobbied;
    platform::net::LobbyConnection connection;
};

struct FoundSession {
    platform::net::Guid instance {};
    std::string name; // at most kMaxSessionName characters
};

// The sessions found by the last enumeration, at most six.
struct FoundSessions {
    static constexpr std::size_t kCapacity = 6;
    std::array<FoundSession, kCapacity> entries;
    std::uint32_t count = 0;
};

// The service, or null.
extern std::unique_ptr<platform::net::NetService> DirectPlayInterface;
// The application's id, set by the game; copied into every session description when set.
extern const platform::net::Guid* ApplicationGuid;
// On from the start: sessions are opened with the guaranteed-ordering protocol flag.
extern int UseDirectPlayProtocol;
// 1 after Session::Host, 0 after Session::Join.
extern std::uint32_t HostingFlag;
extern FoundSessions FoundSessionTable;
// The name of the next hosted session, at most kMaxSessionName characters.
extern std::string SessionNameBuffer;
// This machine's player id (Packet::SetPlayerId).
extern std::uint32_t LocalPlayerId;
// The host's player id, kept by the lobby; the enumeration sets it to the server player's id.
extern std::uint32_t HostPlayerId;
// The description fetched last by GetDirectPlaySessionDesc.
extern platform::net::SessionDesc SessionDescBuffer;
// The lobby's connection settings fetched last by GetLobbyConnectionSettings.
extern platform::net::LobbyConnection LobbySettingsBuffer;

inline constexpr std::uint32_t kHostSessionFlags = platform::net::kSessionMigrateHost | platform::net::kSessionKeepAlive
    | platform::net::kSessionNoDataMessages | platform::net::kSessionOptimizeLatency;

// Creates the service into DirectPlayInterface; with an address also binds it to that provider
// and address, and on failure releases it again.
NetResult CreateDirectPlay(const platform::net::ConnectionAddress* address);
// Makes the lobby object from the launch that a lobby program left for this process; true unless
// there is none (a launch that cannot be read still answers true: connecting then fails with it).
bool IsLaunchedByLobby(std::unique_ptr<Lobby>& lobby);
// Creates the service on the lobby's address and opens the session it asks for: hosts it, or finds
// it by its name (asking a bounded number of times) and joins it. The launch's own failure when it
// could not be read; kNoSessions when the session did not answer. On failure no service is left.
NetResult ConnectLobbySession(const Lobby& lobby);
// Fetches the lobby's connection settings into LobbySettingsBuffer.
NetResult GetLobbyConnectionSettings(const Lobby& lobby);
// Opens a new session with the host flags; kNoInterface without a service.
NetResult HostDirectPlaySession(const std::string& name, std::uint32_t maxPlayers);
// Joins the session with that instance (null: a zero id) with the join flags; kNoInterface
// without a service.
NetResult JoinDirectPlaySession(const platform::net::Guid* instance);
NetResult EnumerateDirectPlaySessions(
    std::uint32_t timeout, const platform::net::EnumCallback& callback, std::uint32_t flags);
// Fetches the current description into SessionDescBuffer.
NetResult GetDirectPlaySessionDesc();
NetResult DestroyDirectPlayPlayer(std::uint32_t playerId);
NetResult CloseDirectPlaySession();
NetResult ReleaseDirectPlay();

// Drops the service and puts every global above back as it was at start-up.
void ResetNetworkGlobals();

} // namespace engine
