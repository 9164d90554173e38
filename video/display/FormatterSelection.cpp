/*
 * Picks the drawing function for later pictures and stores it in the binding. The window path is
 * the default, and the direct 16-bit writers are considered only when a surface is bound and both
 * the screen and the bitmap are 16-bit. The choice reflects sizes, flags and key mode at the time
 * of the call, so it must be made again when one of them changes.
 */
#include "video/display/FormatterSelection.h"

#include "video/display/DirectFormatters.h"
#include "video/display/GdiFormatters.h"
#include "video/display/KeyedFormatters.h"

namespace video {

void SelectFormatter(DisplayBinding& b)
{
    b.formatter = FormatPictureGdi;
    if (b.window != nullptr)
        b.destination = { 0, 0, b.window->ClientWidth(), b.window->ClientHeight() };
    if (b.window == nullptr && b.surface == nullptr) {
        b.formatter = FormatPictureNone;
        return;
    }
    if (b.screenClass != b.bitmap.kind || b.surface == nullptr || b.screenClass != bitmapkind::k16)
        return;
    const int vw = b.view.width;
    const int vh = b.view.height;
    const int dw = b.destination.width;
    const int dh = b.destination.height;
    // The first match wins, so order matters. A 176 x 240 view on a 352 x 240 destination passes
    // both the spot-light test and the later widening test; the spot-light test must come first.
    if (vw == dw && vh == dh)
        b.formatter = b.services->mmx ? FormatPictureFull16MMX : FormatPictureFull16;
    else if (dw == 2 * vw && dh == 2 * vh)
        b.formatter = FormatPictureDouble16;
    else if (vw == 2 * dw && vh >= 2 * dh)
        b.formatter = FormatPictureHalf16;
    else if (vw == dh && vh == dw)
        b.formatter = FormatPictureRotate16;
    else if (vw == 2 * dh && vh >= 2 * dw)
        b.formatter = FormatPictureRotateHalf16;
    else if (vw == 176 && dw == 352 && dh == 240 && vh == 240 && (b.flags & bindingflag::kSpotLight))
        b.formatter = FormatPictureSpot16;
    else if (dw == 2 * vw && dh == vh)
        b.formatter = b.chromaKey.mode == 2 ? FormatPictureWideFilled16
            : b.chromaKey.mode == 1         ? FormatPictureWideKeyed16
                                            : FormatPictureWide16;
    else if (b.flags & (bindingflag::kDirectSurface | bindingflag::kStretchAnyRatio))
        b.formatter = FormatPictureSizedSurface;
}

} // namespace video
