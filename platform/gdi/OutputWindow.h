#pragma once

#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// A window as picture output sees it: a client area at an origin on the screen, the depth of the
// screen it is on, and a device context to draw into its visible part.
class OutputWindow {
public:
    virtual ~OutputWindow() = default;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // The client area's top-left corner in screen coordinates.
    virtual int OriginX() const = 0;
    virtual int OriginY() const = 0;
    // Bits per pixel of the window's device context.
    virtual int BitsPerPixel() const = 0;
    // Begins drawing into the client area (pixel (0, 0) is the client's top-left corner): false
    // when no device context can be had. Every successful GetDC is paired with ReleaseDC.
    virtual bool GetDC(PixelTarget& target) = 0;
    virtual void ReleaseDC() = 0;
    // The clip box of the client area in client coordinates and its kind.
    virtual RegionKind ClipBox(PixelBox& box) const = 0;
};

} // namespace platform::gdi
