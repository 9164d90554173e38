#pragma once

#include "video/display/DisplayBinding.h"

namespace video {

// The lock protocol that every direct formatter runs before writing. True: the surface is locked,
// the binding holds its address, pitch and the window origin, and the destination moved by the
// origin lies inside the surface; the caller writes, then calls UnlockOutputSurface. False: the
// frame has been drawn another way (through the window or the surface's device context), or not
// at all; a lost or unusable surface may have made FormatPictureGdi the binding's formatter.
bool LockOutputSurface(const DisplayPicture& picture, DisplayBinding& binding);
void UnlockOutputSurface(DisplayBinding& binding);

// Locks the surface, trying again while it reports itself busy or still drawing; the lock's
// result. A surface busy for 2^20 attempts in a row counts as failing, so that one never released
// (locked by a frame render, say) cannot hang the caller.
std::uint32_t LockWhenFree(platform::Surface& surface, platform::LockedSurface& locked);

// The address of destination pixel (x, y), moved by the window origin, in the locked surface.
inline std::uint8_t* DestinationPixel(const DisplayBinding& binding, int x, int y)
{
    return binding.lockedBits
        + static_cast<std::ptrdiff_t>(binding.lockedPitch) * (binding.destination.y + binding.originY + y)
        + 2 * (binding.destination.x + binding.originX + x);
}

} // namespace video
