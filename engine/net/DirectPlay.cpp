/*
 * Keeps the process-wide state of the network session and wraps the calls on DirectPlayInterface,
 * the one object they work through. CreateDirectPlay must come first: the session calls return an
 * error code while the pointer is null, and ReleaseDirectPlay makes it null again. A start from a
 * lobby runs IsLaunchedByLobby, then ConnectLobbySession, which creates the interface and either
 * hosts the session or searches for it by name and joins. Results travel as NetResult codes.
 */
#include "engine/net/DirectPlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GlobalState.h"

#include <optional>

namespace engine {

namespace net = platform::net;

std::unique_ptr<net::NetService> DirectPlayInterface;
// Not owned: the object pointed to must outlive its use here. While this is null, enumeration asks
// with an empty Guid.
const net::Guid* ApplicationGuid = nullptr;
int UseDirectPlayProtocol = 1;
// Nonzero makes Connection::Activate ask for the server player.
std::uint32_t HostingFlag = 0;
FoundSessions FoundSessionTable;
std::string SessionNameBuffer;
std::uint32_t LocalPlayerId = 0;
std::uint32_t HostPlayerId = 0;
net::SessionDesc SessionDescBuffer;
net::LobbyConnection LobbySettingsBuffer;

namespace {

// How many times a joiner started by a lobby asks for its session before it gives up: the lobby
// starts it once the host has opened the session, so the first answer normally finds it.
constexpr int kLobbyJoinAttempts = 10;

// Shared by hosting and joining, so both send the same protocol flag and application.
net::SessionDesc BaseDesc(std::uint32_t flags)
{
    net::SessionDesc desc;
    desc.flags = flags | (UseDirectPlayProtocol ? net::kSessionDirectPlayProtocol : 0);
    if (ApplicationGuid)
        desc.application = *ApplicationGuid;
    return desc;
}

} // namespace

NetResult CreateDirectPlay(const net::ConnectionAddress* address)
{
    platform::Platform& platform = Engine::Platform();
    // Assigning destroys the interface held before. Without an address Initialize is not called;
    // when it fails, the new interface is dropped too.
    DirectPlayInterface = platform.createNetService(platform.env, *platform.clock);
    if (!DirectPlayInterface)
        return net::kFailed;
    if (!address)
        return net::kOk;
    const NetResult result = DirectPlayInterface->Initialize(*address);
    if (result != net::kOk)
        DirectPlayInterface.reset();
    return result;
}

bool IsLaunchedByLobby(std::unique_ptr<Lobby>& lobby)
{
    lobby = std::make_unique<Lobby>();
    lobby->status = net::ReadLobbyLaunch(Engine::Platform().env, lobby->connection);
    // Another failure status also counts as a launch; ConnectLobbySession hands it back to the
    // caller.
    return lobby->status != net::kNotLobbied;
}

namespace {

// The instance of the session of that name, asked for again until it answers or the attempts are
// used up.
std::optional<net::Guid> FindLobbySession(const std::string& name)
{
    std::optional<net::Guid> instance;
    // Returning true asks for the next session. The round ends at a match or at a null
    // description.
    const net::EnumCallback take = [&](const net::SessionDesc* desc, std::uint32_t&, std::uint32_t) {
        if (desc && desc->name == name)
            instance = desc->instance;
        return desc && !instance;
    };
    // A round without a match is tried again, up to ten in all; an error code ends the search.
    for (int attempt = 0; attempt < kLobbyJoinAttempts && !instance; ++attempt)
        if (EnumerateDirectPlaySessions(0, take, 0) != net::kOk)
            break;
    return instance;
}

NetResult OpenLobbySession(const net::LobbyConnection& connection)
{
    if (connection.flags == net::kLobbyCreateSession)
        return HostDirectPlaySession(connection.session.name, connection.session.maxPlayers);
    const std::optional<net::Guid> instance = FindLobbySession(connection.session.name);
    return instance ? JoinDirectPlaySession(&*instance) : net::kNoSessions;
}

} // namespace

NetResult ConnectLobbySession(const Lobby& lobby)
{
    if (lobby.status != net::kOk)
        return lobby.status;
    NetResult result = CreateDirectPlay(&lobby.connection.address);
    if (result != net::kOk)
        return result;
    result = OpenLobbySession(lobby.connection);
    // Undoes CreateDirectPlay, so a failure leaves no interface behind.
    if (result != net::kOk)
        ReleaseDirectPlay();
    return result;
}

NetResult GetLobbyConnectionSettings(const Lobby& lobby)
{
    if (lobby.status != net::kOk)
        return lobby.status;
    LobbySettingsBuffer = lobby.connection;
    return net::kOk;
}

NetResult HostDirectPlaySession(const std::string& name, std::uint32_t maxPlayers)
{
    if (!DirectPlayInterface)
        return net::kNoInterface;
    net::SessionDesc desc = BaseDesc(kHostSessionFlags);
    desc.maxPlayers = maxPlayers;
    desc.name = name;
    return DirectPlayInterface->Open(desc, net::kOpenCreate);
}

NetResult JoinDirectPlaySession(const net::Guid* instance)
{
    if (!DirectPlayInterface)
        return net::kNoInterface;
    net::SessionDesc desc = BaseDesc(0);
    // Without an instance, desc keeps its default one.
    if (instance)
        desc.instance = *instance;
    return DirectPlayInterface->Open(desc, net::kOpenJoin);
}

NetResult EnumerateDirectPlaySessions(std::uint32_t timeout, const net::EnumCallback& callback, std::uint32_t flags)
{
    if (!DirectPlayInterface)
        return net::kFailed;
    return DirectPlayInterface->EnumSessions(
        ApplicationGuid ? *ApplicationGuid : net::Guid {}, timeout, flags, callback);
}

NetResult GetDirectPlaySessionDesc()
{
    if (!DirectPlayInterface)
        return net::kFailed;
    return DirectPlayInterface->GetSessionDesc(SessionDescBuffer);
}

NetResult DestroyDirectPlayPlayer(std::uint32_t playerId)
{
    if (!DirectPlayInterface)
        return net::kFailed;
    return DirectPlayInterface->DestroyPlayer(playerId);
}

NetResult CloseDirectPlaySession()
{
    if (!DirectPlayInterface)
        return net::kFailed;
    return DirectPlayInterface->Close();
}

NetResult ReleaseDirectPlay()
{
    if (!DirectPlayInterface)
        return net::kFailed;
    // Only this buffer is cleared with the interface; the other globals keep their values until
    // ResetNetworkGlobals.
    SessionDescBuffer = {};
    DirectPlayInterface.reset();
    return net::kOk;
}

// Puts back the values of the initializers above, among them 1 for UseDirectPlayProtocol. A new
// global needs its line here and its name in the list below.
void ResetNetworkGlobals()
{
    DirectPlayInterface.reset();
    ApplicationGuid = nullptr;
    UseDirectPlayProtocol = 1;
    HostingFlag = 0;
    FoundSessionTable = {};
    SessionNameBuffer.clear();
    LocalPlayerId = 0;
    HostPlayerId = 0;
    SessionDescBuffer = {};
    LobbySettingsBuffer = {};
}

namespace {
[[maybe_unused]] const bool kDirectPlayRegistered = globals::Register(
    { "DirectPlayInterface", "ApplicationGuid", "UseDirectPlayProtocol", "HostingFlag", "FoundSessionTable",
        "SessionNameBuffer", "LocalPlayerId", "HostPlayerId", "SessionDescBuffer", "LobbySettingsBuffer" },
    ResetNetworkGlobals);
} // namespace

} // namespace engine
