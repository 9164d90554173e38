#pragma once

#include "platform/draw/Surface.h"
#include "platform/gdi/OutputWindow.h"

namespace video {

// The video input/output library that can give the player an output surface of its own: one for
// window output and a second one written directly. It is not part of this system; a host that
// has none uses NoOutputSurfaceLibrary, and the caller's surface or window is used instead.
class OutputSurfaceLibrary {
public:
    virtual ~OutputSurfaceLibrary() = default;
    // The surface for ordinary window output, or null.
    virtual platform::Surface* WindowSurface() = 0;
    // The second surface, written directly, or null.
    virtual platform::Surface* DirectSurface() = 0;
    // Prepares the output for a window; false on failure.
    virtual bool InitWindow(platform::gdi::OutputWindow* window) = 0;
    // Completes the preparation; false on failure.
    virtual bool CompleteInit() = 0;
    // Releases whatever the library holds.
    virtual void Release() = 0;
};

// The library's absence: never a surface.
class NoOutputSurfaceLibrary final : public OutputSurfaceLibrary {
public:
    platform::Surface* WindowSurface() override { return nullptr; }
    platform::Surface* DirectSurface() override { return nullptr; }
    bool InitWindow(platform::gdi::OutputWindow*) override { return false; }
    bool CompleteInit() override { return false; }
    void Release() override { }
};

} // namespace video
