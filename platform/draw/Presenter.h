#pragma once

#include "platform/draw/RgbImage.h"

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
    // Shows one picture, scaled to the window.
    virtual void Present(const RgbImage& picture) = 0;
};

} // namespace platform
