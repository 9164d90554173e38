/*
 * Readies the output surface for a formatter that writes pixels directly, or gets the frame out by
 * another route when it cannot. The lock comes first, then checks that the window is uncovered,
 * that it lies on the surface and that the destination fits in the locked memory. Each failed
 * check gives the lock back before any other drawing starts. Only a true result leaves the surface
 * locked, and the caller must then unlock it.
 */
#include "video/display/SurfaceLock.h"

#include "video/display/GdiFormatters.h"
#include "video/display/PictureBitmap.h"

namespace video {
namespace {

constexpr const char* kUnknownLockError = "QUILST32: UNKNOWN DDRAW ERROR WHILE LOCKING SURFACE! Bailing...\n";
constexpr const char* kGetDcFailed = "Clipping rectangle check: GetDC failed!\n";

constexpr int kMaxBusyRetries = 1 << 20;

// With install set, the GDI formatter also replaces the binding's current one, so the change
// outlasts this frame. Without it, the next frame tries the surface again.
void DrawWithGdi(const DisplayPicture& picture, DisplayBinding& binding, bool install)
{
    if (install)
        binding.formatter = FormatPictureGdi;
    FormatPictureGdi(picture, binding);
}

} // namespace

bool LockOutputSurface(const DisplayPicture& picture, DisplayBinding& binding)
{
    using namespace platform::surfaceresult;
    platform::Surface* surface = binding.surface;
    if (surface == nullptr)
        return false;
    platform::LockedSurface locked;
    std::uint32_t result = LockWhenFree(*surface, locked);

    // Width and height as the lock described them: a restored surface goes on with an empty
    // description, so every window counts as outside it.
    int surfaceWidth = static_cast<int>(surface->Width());
    int surfaceHeight = static_cast<int>(surface->Height());
    bool isLocked = result == kOk;
    // A failed restore costs only this frame its direct drawing, as the formatter stays as it was.
    if (result == kSurfaceLost) {
        if (surface->Restore() != kOk) {
            DrawWithGdi(picture, binding, false);
            return false;
        }
        locked = {};
        surfaceWidth = surfaceHeight = 0;
    } else if (result != kOk) {
        if (binding.flags & bindingflag::kDirectSurface) {
            binding.services->Debug(kUnknownLockError);
            return false;
        }
        DrawWithGdi(picture, binding, true);
        return false;
    }
    // After a restore no lock is held, so isLocked keeps Unlock from being called without one.
    auto unlock = [&] {
        if (isLocked)
            surface->Unlock();
        isLocked = false;
    };

    if (!(binding.flags & bindingflag::kDirectSurface)) {
        platform::gdi::PixelTarget target;
        if (binding.window == nullptr || !binding.window->GetDC(target)) {
            unlock();
            binding.services->Debug(kGetDcFailed);
            DrawWithGdi(picture, binding, false);
            return false;
        }
        platform::gdi::PixelBox clip;
        const platform::gdi::RegionKind kind = binding.window->ClipBox(clip);
        // Direct writes ignore clipping, so the window counts as uncovered only if its visible
        // region is a single rectangle of the destination's size.
        const bool covered = kind != platform::gdi::RegionKind::Simple || clip.width != binding.destination.width
            || clip.height != binding.destination.height;
        binding.window->ReleaseDC();
        if (covered) {
            unlock();
            DrawWithGdi(picture, binding, false);
            return false;
        }
    }

    if (binding.window != nullptr) {
        const int x = binding.window->OriginX();
        const int y = binding.window->OriginY();
        // A 320-pixel destination at origin 400 on a 640-pixel surface would end at 720, so the
        // frame is converted to a bitmap and stretched instead.
        if (x + binding.destination.width > surfaceWidth || y + binding.destination.height > surfaceHeight || x < 0
            || y < 0) {
            unlock();
            ConvertToBitmap16(picture, binding);
            StretchViewToSurface(binding, x, y);
            return false;
        }
        // Without a window, the origin already in the binding stays in use.
        binding.originX = x;
        binding.originY = y;
    }

    if (locked.bits == nullptr) {
        unlock();
        DrawWithGdi(picture, binding, true);
        return false;
    }
    binding.lockedBits = locked.bits;
    binding.lockedPitch = locked.pitch;

    // Writes stay inside the surface whatever the destination says.
    const platform::gdi::PixelBox& d = binding.destination;
    // The origin check above leaves out the destination's own x and y; here they count. Pixels
    // take two bytes, so a right edge of 640 needs a pitch of at least 1280. A failure here draws
    // nothing.
    const long long right = static_cast<long long>(d.x) + binding.originX + d.width;
    const long long bottom = static_cast<long long>(d.y) + binding.originY + d.height;
    if (d.x + binding.originX < 0 || d.y + binding.originY < 0 || right > surfaceWidth || bottom > surfaceHeight
        || 2 * right > locked.pitch) {
        unlock();
        return false;
    }
    return true;
}

void UnlockOutputSurface(DisplayBinding& binding)
{
    if (binding.surface != nullptr)
        binding.surface->Unlock();
}

std::uint32_t LockWhenFree(platform::Surface& surface, platform::LockedSurface& locked)
{
    using namespace platform::surfaceresult;
    std::uint32_t result = surface.Lock(locked);
    // Only the two busy results are retried; success or another error, such as a lost surface,
    // ends the loop at once.
    for (int tries = 0; (result == kSurfaceBusy || result == kWasStillDrawing) && tries < kMaxBusyRetries; ++tries)
        result = surface.Lock(locked);
    return result;
}

} // namespace video
