/*
 * Holds a surface lock from construction to destruction, with non-null target bits as the only
 * record that there is a lock to release.
 */
#include "platform/gdi/SurfaceDC.h"

namespace platform::gdi {

SurfaceDC::SurfaceDC(Surface& surface)
    : surface_(surface)
{
    LockedSurface locked;
    if (surface.Lock(locked) != surfaceresult::kOk)
        return;
    // Unlocked here because the destructor skips a context without bits.
    if (locked.bits == nullptr) {
        surface.Unlock();
        return;
    }
    target_ = { locked.bits, locked.pitch, static_cast<int>(surface.Width()), static_cast<int>(surface.Height()),
        surface.Format() };
}

SurfaceDC::~SurfaceDC()
{
    if (Ok())
        surface_.Unlock();
}

} // namespace platform::gdi
