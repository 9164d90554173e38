#pragma once

#include "platform/draw/Surface.h"

#include <cstdint>
#include <string>

namespace platform {

// Where the display's picture goes: the program's window (SDL) or memory (headless). The display
// calls it; nothing else does.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Opens the program's one window with a client area of the given size; false when it cannot.
    virtual bool OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height) = 0;
    virtual void CloseWindow() = 0;
    virtual bool HasWindow() const = 0;
    virtual void ShowCursor(bool visible) = 0;
    // Shows the surface's pixels as they are (in its own format, through its palette), scaled to
    // the window. The display holds the surface locked during the call; nothing of it is kept.
    virtual void Present(const MemorySurface& surface) = 0;
};

} // namespace platform
