#include "video/session/SessionPictures.h"

#include <vector>

namespace video {

namespace {

// The flags the pool itself reads: any of them but "complete" keeps a returned buffer out of the
// free ring.
constexpr std::uint32_t kPoolFlags = PlayerPicture::kQueued | PlayerPicture::kComplete | PlayerPicture::kNewestReference
    | PlayerPicture::kPreviousReference | PlayerPicture::kOnScreen;

// What a sweep keeps.
constexpr std::uint32_t kInUse = kPoolFlags & ~PlayerPicture::kComplete;

} // namespace

DecodedPicture* SessionPictures::Allocate()
{
    const PictureBuffer buffer = pool_.Allocate();
    if (!buffer.Valid())
        return nullptr;
    std::unique_ptr<DecodedPicture>& slot = pictures_[buffer.Base()];
    if (!slot)
        slot = std::make_unique<DecodedPicture>(buffer.Base());
    DecodedPicture& picture = *slot;
    static_cast<PlayerPicture&>(picture) = PlayerPicture {};
    picture.chromaBase = 0;
    return &picture;
}

PictureBuffer SessionPictures::WriteHeader(DecodedPicture& picture) const
{
    PictureBuffer buffer(picture.Data());
    buffer.SetFrameNumber(picture.frameNumber);
    buffer.SetCodingType(picture.codingType);
    buffer.SetFlags(static_cast<std::uint16_t>(picture.flags & kPoolFlags));
    buffer.SetDisplayTime(static_cast<std::int32_t>(picture.displayTime));
    buffer.SetVideoTimeStamp(static_cast<std::int32_t>(picture.videoStamp));
    buffer.SetAudioTimeStamp(static_cast<std::int32_t>(picture.audioStamp));
    return buffer;
}

void SessionPictures::Return(DecodedPicture* picture)
{
    if (picture)
        pool_.Return(WriteHeader(*picture));
}

void SessionPictures::ReturnFront(DecodedPicture* picture)
{
    if (picture)
        pool_.ReturnFront(WriteHeader(*picture));
}

void SessionPictures::SetPictureSize(int width, int height)
{
    // The decoder lays out whole macroblock rows, so a half buffer must hold the rounded-up height.
    pool_.SetPictureSize(width, (height + 15) / 16 * 16);
}

void SessionPictures::Return(PlayerPicture* picture)
{
    // Every picture the player holds came from Allocate.
    if (picture)
        Return(static_cast<DecodedPicture*>(picture));
}

void SessionPictures::ReleaseAll()
{
    pool_.ReleaseAll();
    for (auto& [base, picture] : pictures_)
        picture->flags = 0;
}

DecodedPicture* SessionPictures::FindCached(std::int32_t frame)
{
    const PictureBuffer buffer = pool_.FindCached(frame);
    if (!buffer.Valid())
        return nullptr;
    const auto found = pictures_.find(buffer.Base());
    if (found == pictures_.end()) {
        pool_.Return(buffer); // never handed out as a picture here: nothing to reuse
        return nullptr;
    }
    DecodedPicture& picture = *found->second;
    picture.frameNumber = frame;
    picture.flags = PlayerPicture::kComplete;
    return &picture;
}

void SessionPictures::SweepLost()
{
    std::vector<PictureBuffer> inUse;
    for (auto& [base, picture] : pictures_) {
        if (picture->flags & kInUse)
            inUse.push_back(WriteHeader(*picture));
    }
    pool_.Sweep(inUse);
}

} // namespace video
