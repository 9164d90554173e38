/*
 * Builds the player first and its pool second, and hands the player over only when both succeed;
 * after a failure, out still holds what it held before.
 */
#include "video/player/SessionPlayer.h"

#include "video/api/Status.h"

#include <new>

namespace video {

std::int32_t SessionPlayer::Create(
    bool localOnly, const PicturePool::Services& services, std::unique_ptr<SessionPlayer>& out)
{
    std::unique_ptr<SessionPlayer> player(new (std::nothrow) SessionPlayer);
    if (!player)
        return status::kOutOfMemory;
    const std::int32_t result = player->pool_.Create(localOnly, services);
    // Returning here destroys the player together with its pool.
    if (result != status::kSuccess)
        return result;
    out = std::move(player);
    return status::kSuccess;
}

} // namespace video
