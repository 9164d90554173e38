#include "engine/net/DirectPlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GlobalState.h"

namespace engine {

namespace net = platform::net;

std::unique_ptr<net::NetService> DirectPlayInterface;
const net::Guid* ApplicationGuid = nullptr;
int UseDirectPlayProtocol = 1;
std::uint32_t HostingFlag = 0;
FoundSessions FoundSessionTable;
std::string SessionNameBuffer;
std::uint32_t LocalPlayerId = 0;
std::uint32_t HostPlayerId = 0;
net::SessionDesc SessionDescBuffer;

namespace {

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

bool IsLaunchedByLobby(Lobby** lobby)
{
    if (lobby)
        *lobby = nullptr;
    return false;
}

NetResult ConnectLobbySession(Lobby*)
{
    return net::kNotLobbied;
}

NetResult GetLobbyConnectionSettings(Lobby*)
{
    return net::kNotLobbied;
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
    SessionDescBuffer = {};
    DirectPlayInterface.reset();
    return net::kOk;
}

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
}

namespace {
[[maybe_unused]] const bool kDirectPlayRegistered = globals::Register(
    { "DirectPlayInterface", "ApplicationGuid", "UseDirectPlayProtocol", "HostingFlag", "FoundSessionTable",
        "SessionNameBuffer", "LocalPlayerId", "HostPlayerId", "SessionDescBuffer" },
    ResetNetworkGlobals);
} // namespace

} // namespace engine
