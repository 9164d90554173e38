#pragma once

#include "platform/draw/Presenter.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// Shows the display's pictures in an SDL window, scaled to the window's client area: the program's
// window when one was made, else a window of its own.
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
    void Present(const RgbImage& picture) override;

private:
    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t textureWidth_ = 0;
    std::uint32_t textureHeight_ = 0;
};

} // namespace platform::sdl
