/*
 * Gives a surface held in memory its storage and its lock rules: one lock at a time, each
 * successful one counted as a possible change of the pixels.
 */
#include "platform/draw/Surface.h"

namespace platform {

// The pitch is rounded up to a multiple of 4: 5 pixels of 3 bytes take 15, so the pitch is 16.
// pixels_ is sized from pitch_, which must therefore stay declared before it.
MemorySurface::MemorySurface(std::uint32_t width, std::uint32_t height, PixelFormat format)
    : width_(width)
    , height_(height)
    , format_(format)
    , pitch_(static_cast<std::int32_t>((width * format.BytesPerPixel() + 3) & ~3u))
    , pixels_(static_cast<std::size_t>(pitch_) * height)
{
}

std::uint32_t MemorySurface::Lock(LockedSurface& locked)
{
    if (lost_)
        return surfaceresult::kSurfaceLost;
    if (busyLocks_ > 0) {
        --busyLocks_;
        return surfaceresult::kSurfaceBusy;
    }
    if (locked_)
        return surfaceresult::kSurfaceBusy;
    locked_ = true;
    ++generation_;
    locked.bits = pixels_.data();
    locked.pitch = pitch_;
    return surfaceresult::kOk;
}

std::uint32_t MemorySurface::Unlock()
{
    if (!locked_)
        return surfaceresult::kNotLocked;
    locked_ = false;
    return surfaceresult::kOk;
}

std::uint32_t MemorySurface::Restore()
{
    lost_ = false;
    return surfaceresult::kOk;
}

} // namespace platform
