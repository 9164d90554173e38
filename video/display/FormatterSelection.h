#pragma once

#include "video/display/DisplayBinding.h"

namespace video {

// Chooses the binding's formatter from its output, screen class, bitmap kind, view and
// destination sizes, spot-light flag and chroma key; a bound window first resets the destination
// to its client area.
void SelectFormatter(DisplayBinding& binding);

} // namespace video
