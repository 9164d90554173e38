#pragma once

#include "platform/gdi/OutputWindow.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::gdi::sdl {

// A window on the display: drawing goes into a 24-bit client buffer (bytes blue, green, red),
// which is shown in the window when the drawing context is released.
class SdlOutputWindow final : public OutputWindow {
public:
    // Opens a window with a client area of the given size; null when SDL cannot make one.
    static std::unique_ptr<SdlOutputWindow> Create(const std::string& title, int width, int height);
    ~SdlOutputWindow() override;

    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    int OriginX() const override;
    int OriginY() const override;
    int BitsPerPixel() const override { return 24; }
    bool GetDC(PixelTarget& target) override;
    void ReleaseDC() override;
    // The window system does not report what covers a window: the whole client area is visible.
    RegionKind ClipBox(PixelBox& box) const override;

private:
    SdlOutputWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width, int height);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int width_;
    int height_;
    int pitch_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace platform::gdi::sdl
