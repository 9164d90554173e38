/*
 * Creates and destroys this machine's network player through the shared DirectPlayInterface, which
 * must exist before Activate. playerId_ links the two calls and changes only when one succeeds;
 * failures go into the error word instead of being returned.
 */
#include "engine/net/Connection.h"

#include "engine/core/GlobalState.h"
#include "engine/net/DirectPlay.h"

namespace engine {

namespace net = platform::net;

Connection TheConnection;

namespace {
[[maybe_unused]] const bool kConnectionRegistered = globals::RegisterObject("TheConnection", TheConnection);
} // namespace

bool Connection::IsKindOf(std::uint32_t id) const
{
    return static_cast<ClassId>(id) == kClassId || Device::IsKindOf(id);
}

ClassId Connection::GetClassId() const
{
    return kClassId;
}

void Connection::Activate()
{
    ClearError();
    if (!DirectPlayInterface) {
        SetError(net::kFailed);
        return;
    }
    net::PlayerId id = 0;
    const NetResult result
        = DirectPlayInterface->CreatePlayer(std::string(GetName()), HostingFlag ? net::kPlayerServer : 0, id);
    if (result != net::kOk) {
        SetError(result);
        return;
    }
    playerId_ = id;
}

void Connection::Deactivate()
{
    // Zero means no player, so a second call after a success does nothing.
    if (playerId_ == 0)
        return;
    const NetResult result = DestroyDirectPlayPlayer(playerId_);
    if (result != net::kOk) {
        SetError(result);
        return;
    }
    playerId_ = 0;
}

} // namespace engine
