#pragma once

#include "video/display/DisplayBinding.h"

#include <cstdint>

// Frame renders: a caller draws over the current frame before it is shown, into the locked
// direct surface or into the picture bitmap the frame was converted into.
namespace video {

// The picture bitmap's kind and the destination rectangle (0, 0, width, height).
std::int32_t RenderFrameInit(const DisplayBinding& binding, int& kind, platform::gdi::PixelBox& rect);
// Begins a frame render: with a direct surface, locks it and leaves it locked (0x800F0010 when it
// cannot be locked or has no address); otherwise converts the current picture into the picture
// bitmap (a 176 x 240 view widened to 352). 0x800F001A without a current picture.
std::int32_t RenderFrameBegin(DisplayBinding& binding);
// The address and pitch of point (x, y): in the locked surface (byte pitch) at the destination
// moved by the window origin, or in the picture bitmap (pitch in pixels: the coded width). A
// point outside the surface or bitmap, or a surface that is not locked, gives a null address and
// 0x800F0010.
std::int32_t RenderGetAreaAddress(
    const DisplayBinding& binding, int x, int y, int& pitch, int& count, std::uint8_t*& address);
// Ends a frame render: unlocks a direct surface.
std::int32_t RenderFrameEnd(DisplayBinding& binding);
// Draws a rectangle outline of colour (RGB555 fields for a 24-bit bitmap) centred at (x, y) with
// half sizes halfWidth and halfHeight, clipped to the destination or the picture.
std::int32_t DrawRectangle(DisplayBinding& binding, std::uint16_t colour, int x, int y, int halfWidth, int halfHeight);

} // namespace video
