/*
 * Shows a pixel buffer held in memory in an SDL window. Create makes the window, the renderer and
 * the texture, each needing the one before, and hands all three to the object, which destroys them
 * in reverse. GetDC lends out the buffer; ReleaseDC uploads it to the texture and presents it, so
 * nothing drawn appears before then. The buffer keeps its contents between contexts, so new
 * drawing lands on the previous picture.
 */
#include "platform/gdi/sdl/SdlOutputWindow.h"

#include "platform/sdl/SdlLibrary.h"

namespace platform::gdi::sdl {

std::unique_ptr<SdlOutputWindow> SdlOutputWindow::Create(const std::string& title, int width, int height)
{
    if (width <= 0 || height <= 0 || platform::sdl::Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_Window* window = platform::sdl::Sdl().CreateWindow(
        title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_SHOWN);
    if (window == nullptr)
        return nullptr;
    SDL_Renderer* renderer = platform::sdl::Sdl().CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Without a renderer no texture is tried, so the one null check below covers both failures.
    SDL_Texture* texture = renderer != nullptr ? platform::sdl::Sdl().CreateTexture(
                               renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, width, height)
                                               : nullptr;
    if (texture == nullptr) {
        if (renderer != nullptr)
            platform::sdl::Sdl().DestroyRenderer(renderer);
        platform::sdl::Sdl().DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlOutputWindow>(new SdlOutputWindow(window, renderer, texture, width, height));
}

// Rows are rounded up to 4 bytes: a width of 101 needs 303 bytes and gets a pitch of 304.
SdlOutputWindow::SdlOutputWindow(
    SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width, int height)
    : window_(window)
    , renderer_(renderer)
    , texture_(texture)
    , width_(width)
    , height_(height)
    , pitch_((width * 3 + 3) & ~3)
    , pixels_(static_cast<std::size_t>(pitch_) * height)
{
}

SdlOutputWindow::~SdlOutputWindow()
{
    platform::sdl::Sdl().DestroyTexture(texture_);
    platform::sdl::Sdl().DestroyRenderer(renderer_);
    platform::sdl::Sdl().DestroyWindow(window_);
}

int SdlOutputWindow::OriginX() const
{
    int x = 0;
    platform::sdl::Sdl().GetWindowPosition(window_, &x, nullptr);
    return x;
}

int SdlOutputWindow::OriginY() const
{
    int y = 0;
    platform::sdl::Sdl().GetWindowPosition(window_, nullptr, &y);
    return y;
}

bool SdlOutputWindow::GetDC(PixelTarget& target)
{
    // The format has to agree with the byte order of the BGR24 texture, since ReleaseDC uploads
    // these bytes unconverted.
    target = { pixels_.data(), pitch_, width_, height_, PixelFormat::Rgb24() };
    return true;
}

void SdlOutputWindow::ReleaseDC()
{
    // Null rectangles mean the whole picture: every release uploads and redraws all of it, however
    // little was drawn.
    platform::sdl::Sdl().UpdateTexture(texture_, nullptr, pixels_.data(), pitch_);
    platform::sdl::Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
    platform::sdl::Sdl().RenderPresent(renderer_);
}

RegionKind SdlOutputWindow::ClipBox(PixelBox& box) const
{
    box = { 0, 0, width_, height_ };
    return RegionKind::Simple;
}

} // namespace platform::gdi::sdl
