#pragma once

#include "video/decoder/DecoderPorts.h"
#include "video/player/PlayerPorts.h"
#include "video/pool/PicturePool.h"

#include <memory>
#include <unordered_map>

namespace video {

// The picture buffers of one session as the decoder and the player see them: each pool buffer is
// handed out as a DecodedPicture laid over it, whose header fields are written into the buffer's
// header whenever the buffer goes back, so that the pool (and other processes sharing it) see
// its frame number and flags.
class SessionPictures final : public PictureSupply, public PicturePoolPort {
public:
    explicit SessionPictures(PicturePool& pool)
        : pool_(pool)
    {
    }

    // The decoder's side.
    DecodedPicture* Allocate() override;
    void Return(DecodedPicture* picture) override;
    void ReturnFront(DecodedPicture* picture) override;
    void SetPictureSize(int width, int height) override;

    // The player's side.
    bool HasFree() const override { return pool_.HasFree(); }
    void Return(PlayerPicture* picture) override;
    void ReleaseAll() override;
    // Recovers every buffer that is neither queued, on screen nor a reference.
    void SweepLost() override;

    // Takes back a freed picture of `frame` that the pool still holds completely decoded; null
    // when there is none.
    DecodedPicture* FindCached(std::int32_t frame);

    PicturePool& Pool() { return pool_; }

private:
    // The buffer under a picture, with its header brought up to date.
    PictureBuffer WriteHeader(DecodedPicture& picture) const;

    PicturePool& pool_;
    std::unordered_map<std::uint8_t*, std::unique_ptr<DecodedPicture>> pictures_;
};

} // namespace video
