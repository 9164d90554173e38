#pragma once

#include "platform/draw/Presenter.h"
#include "platform/draw/RgbImage.h"
#include "platform/input/InputState.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// Shows the display's pictures in an SDL window, scaled to the window's client area: the program's
// window when one was made, else a window of its own. The surface's pixels go to a texture of the
// surface's own format (16- and 24-bit) as they are; 8-bit pixels go through the palette straight
// into the texture's memory. Only a format SDL has no texture for is converted to RGB first.
class SdlPresenter final : public Presenter {
public:
    SdlPresenter() = default;
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    bool OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height) override;
    void CloseWindow() override;
    bool HasWindow() const override { return window_ != nullptr; }
    void ShowCursor(bool visible) override;
    void Present(const MemorySurface& surface) override;

    // Where a point of the program's window (in window coordinates) falls on the picture shown
    // there, in the picture's pixels and kept on them; false while no picture is shown there.
    static bool PictureAt(SDL_Window* window, int windowX, int windowY, PointerPosition& at);
    // The other way: where a point of the picture lies in the window; false while no picture is
    // shown there.
    static bool WindowAt(SDL_Window* window, PointerPosition at, int& windowX, int& windowY);

private:
    // The presenter showing a picture in the window, with the window's size; null when none does.
    static const SdlPresenter* ShowingIn(SDL_Window* window, int& width, int& height);
    // A streaming texture of that size and SDL pixel format; false when there is none.
    bool EnsureTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format);
    void PresentPalettised(const MemorySurface& surface);
    void Show();

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t textureWidth_ = 0;
    std::uint32_t textureHeight_ = 0;
    std::uint32_t textureFormat_ = 0;
    RgbImage converted_; // kept between pictures: only for formats without a texture of their own
};

} // namespace platform::sdl
