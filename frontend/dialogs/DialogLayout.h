#pragma once

#include "engine/ui/gadget/Gadget2D.h"

#include <cstdint>

namespace frontend {

struct DialogPoint {
    std::int32_t x;
    std::int32_t y;
};

// Where a dialog's button stands from the dialog's top-left corner, in the normal and the small
// (low-resolution) layout.
struct ButtonPlace {
    DialogPoint normal;
    DialogPoint small;
};

// Puts the button at its place of the layout; the dialog stands at (0, 0) meanwhile.
inline void Place(engine::Gadget2D& button, const ButtonPlace& place, bool small)
{
    const DialogPoint at = small ? place.small : place.normal;
    button.SetPosition(at.x, at.y);
}

} // namespace frontend
