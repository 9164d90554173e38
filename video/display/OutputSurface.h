#pragma once

#include "video/display/DisplayBinding.h"

namespace video {

// Binds an output surface from the output-surface library when the binding has none: its direct
// surface when binding flag 0x2 is set, else its window surface; if it gives none, prepares the
// library for the binding's window and asks again. Answers whether a surface is bound.
bool AcquireOutputSurface(DisplayBinding& binding);
// Tells the library to release what it holds and clears the binding's surface.
void ReleaseOutputSurface(DisplayBinding& binding);
// Replaces the binding's surface with the library's: the direct one (setting flag 0x2) or the
// window one (clearing it). Used when the options change and for a window.
void FetchOutputSurface(DisplayBinding& binding, bool direct);

} // namespace video
