#include "platform/draw/sdl/SdlPresenter.h"

#include "platform/window/sdl/SdlAppWindow.h"

#include <SDL.h>
#include <cstdio>

namespace platform::sdl {

SdlPresenter::~SdlPresenter()
{
    CloseWindow();
}

bool SdlPresenter::OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height)
{
    CloseWindow();
    window_ = SdlAppWindow::ProgramWindow();
    ownsWindow_ = window_ == nullptr;
    if (window_)
        SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
    else
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            static_cast<int>(width), static_cast<int>(height), SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "platform: no window: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        std::fprintf(stderr, "platform: no renderer: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
}

void SdlPresenter::CloseWindow()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_ && ownsWindow_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
}

void SdlPresenter::ShowCursor(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPresenter::Present(const RgbImage& picture)
{
    if (!renderer_ || picture.width == 0 || picture.height == 0)
        return;
    if (!texture_ || textureWidth_ != picture.width || textureHeight_ != picture.height) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
            static_cast<int>(picture.width), static_cast<int>(picture.height));
        if (!texture_)
            return;
        textureWidth_ = picture.width;
        textureHeight_ = picture.height;
    }
    SDL_UpdateTexture(texture_, nullptr, picture.rgb.data(), static_cast<int>(picture.width * 3));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace platform::sdl
