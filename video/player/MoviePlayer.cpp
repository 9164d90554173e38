#include "video/player/MoviePlayer.h"

#include "video/api/Status.h"

#include <new>

namespace video {

std::int32_t MoviePlayer::Create(
    bool localOnly, const PicturePool::Services& services, std::unique_ptr<MoviePlayer>& out)
{
    std::unique_ptr<MoviePlayer> player(new (std::nothrow) MoviePlayer);
    if (!player)
        return status::kOutOfMemory;
    const std::int32_t result = player->pool_.Create(localOnly, services);
    if (result != status::kSuccess)
        return result;
    out = std::move(player);
    return status::kSuccess;
}

} // namespace video
