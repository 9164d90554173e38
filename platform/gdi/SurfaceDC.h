#pragma once

#include "platform/draw/Surface.h"
#include "platform/gdi/GdiTypes.h"

namespace platform::gdi {

// A device context on a surface: the surface stays locked while the context lives. A lost or
// busy surface gives no context (Ok() is false) and nothing can be drawn.
class SurfaceDC {
public:
    explicit SurfaceDC(Surface& surface);
    ~SurfaceDC();
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;

    bool Ok() const { return target_.bits != nullptr; }
    const PixelTarget& Target() const { return target_; }

private:
    Surface& surface_;
    PixelTarget target_;
};

} // namespace platform::gdi
