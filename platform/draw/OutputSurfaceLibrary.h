#pragma once

namespace platform {

class Surface;

// The closed video input/output library that could hand the movie library an output surface of
// its own. It is not part of this system, so this stand-in answers "no surface" and fails to
// initialise: the movie library then draws into the surface or window its caller defines.
class OutputSurfaceLibrary {
public:
    // The surface for window output, and a second one written directly: none here.
    Surface* WindowSurface() const { return nullptr; }
    Surface* DirectSurface() const { return nullptr; }
    // Initialising for a window, or for direct output: never succeeds here.
    bool InitialiseForWindow(void* /*window*/) { return false; }
    bool InitialiseDirect() { return false; }
    void Release() { }
};

} // namespace platform
