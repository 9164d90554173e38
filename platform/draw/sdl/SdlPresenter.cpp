/*
 * Shows surfaces in a window through an SDL renderer and one streaming texture. OpenWindow obtains
 * the window and the renderer and records the presenter in the window's data; Present then fits
 * the texture to the surface's size and format, fills it and stretches it over the window.
 * PictureAt and WindowAt are static: they find the presenter through the window's data and scale
 * by the texture's size, so they answer false until a picture has made a texture.
 */
#include "platform/draw/sdl/SdlPresenter.h"

#include "platform/sdl/SdlLibrary.h"
#include "platform/window/sdl/SdlAppWindow.h"

#include <algorithm>
#include <cstdio>

namespace platform::sdl {
namespace {

// The window's data under which its presenter is found.
constexpr const char* kPresenterData = "platform.presenter";

} // namespace

SdlPresenter::~SdlPresenter()
{
    CloseWindow();
}

bool SdlPresenter::OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height)
{
    // Reopening starts from nothing, so an earlier renderer, texture and window entry are not
    // leaked.
    CloseWindow();
    window_ = SdlAppWindow::ProgramWindow();
    // The program's window is only borrowed: it is resized here but not destroyed by CloseWindow,
    // and it keeps its own title.
    ownsWindow_ = window_ == nullptr;
    if (window_)
        Sdl().SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
    else
        window_ = Sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            static_cast<int>(width), static_cast<int>(height), SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "platform: no window: %s\n", Sdl().GetError());
        return false;
    }
    renderer_ = Sdl().CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        std::fprintf(stderr, "platform: no renderer: %s\n", Sdl().GetError());
        // Destroys the window if it was created above and clears the members, so HasWindow answers
        // false after the failure.
        CloseWindow();
        return false;
    }
    Sdl().SetWindowData(window_, kPresenterData, this);
    Sdl().ShowWindow(window_);
    Sdl().RaiseWindow(window_);
    return true;
}

void SdlPresenter::CloseWindow()
{
    // The order matters: destroying an SDL renderer also frees its textures, so the texture has to
    // go first, and the window they draw in goes last.
    if (texture_)
        Sdl().DestroyTexture(texture_);
    if (renderer_)
        Sdl().DestroyRenderer(renderer_);
    // Removes the entry so that the static lookups cannot reach a presenter that is gone. If
    // another presenter has since recorded itself in the same window, its entry stays.
    if (window_ && Sdl().GetWindowData(window_, kPresenterData) == this)
        Sdl().SetWindowData(window_, kPresenterData, nullptr);
    if (window_ && ownsWindow_)
        Sdl().DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    textureWidth_ = textureHeight_ = textureFormat_ = 0;
}

const SdlPresenter* SdlPresenter::ShowingIn(SDL_Window* window, int& width, int& height)
{
    const auto* presenter
        = window ? static_cast<const SdlPresenter*>(Sdl().GetWindowData(window, kPresenterData)) : nullptr;
    width = height = 0;
    if (window)
        Sdl().GetWindowSize(window, &width, &height);
    // A texture size of 0 means that no picture has been made or that the last texture could not
    // be created. The window's sides must be positive because PictureAt divides by them.
    if (!presenter || presenter->textureWidth_ == 0 || presenter->textureHeight_ == 0 || width <= 0 || height <= 0)
        return nullptr;
    return presenter;
}

bool SdlPresenter::PictureAt(SDL_Window* window, int windowX, int windowY, PointerPosition& at)
{
    int width = 0;
    int height = 0;
    const SdlPresenter* presenter = ShowingIn(window, width, height);
    if (!presenter)
        return false;
    // The picture fills the client area (Show), so both axes scale on their own.
    const auto scale = [](int coordinate, int windowSide, std::uint32_t pictureSide) {
        // Multiplies in 64 bits before dividing. With a 1280 wide window and a 640 wide picture,
        // 1000 gives 500, while 1300, outside the window, gives 650 and is clamped to 639.
        const std::int64_t scaled = std::int64_t { coordinate } * pictureSide / windowSide;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, 0, std::int64_t { pictureSide } - 1));
    };
    at = { scale(windowX, width, presenter->textureWidth_), scale(windowY, height, presenter->textureHeight_) };
    return true;
}

bool SdlPresenter::WindowAt(SDL_Window* window, PointerPosition at, int& windowX, int& windowY)
{
    int width = 0;
    int height = 0;
    const SdlPresenter* presenter = ShowingIn(window, width, height);
    if (!presenter)
        return false;
    // The middle of the window's pixels that show the picture's pixel.
    const auto scale = [](std::int32_t coordinate, int windowSide, std::uint32_t pictureSide) {
        // Twice the coordinate plus one is the pixel's middle counted in half pixels, which keeps
        // the half in whole numbers. For a 640 wide picture in a 1280 wide window, 10 gives 21 *
        // 1280 / 1280 = 21, and PictureAt takes 21 back to 10.
        return static_cast<int>(
            (2 * std::int64_t { coordinate } + 1) * windowSide / (2 * std::int64_t { pictureSide }));
    };
    windowX = scale(at.x, width, presenter->textureWidth_);
    windowY = scale(at.y, height, presenter->textureHeight_);
    return true;
}

void SdlPresenter::ShowCursor(bool visible)
{
    Sdl().ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

namespace {

// The texture format that holds a surface's pixels as they are; 0 when there is none.
std::uint32_t TextureFormatOf(const PixelFormat& format)
{
    // The masks are compared as well as the depth, so a 16-bit layout with other masks answers 0
    // and Present converts it instead.
    if (format == PixelFormat::Rgb565())
        return SDL_PIXELFORMAT_RGB565;
    if (format == PixelFormat::Rgb555())
        return SDL_PIXELFORMAT_RGB555;
    if (format == PixelFormat::Rgb24())
        return SDL_PIXELFORMAT_BGR24; // bytes blue, green, red in memory
    return 0;
}

} // namespace

bool SdlPresenter::EnsureTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format)
{
    if (texture_ && textureWidth_ == width && textureHeight_ == height && textureFormat_ == format)
        return true;
    if (texture_)
        Sdl().DestroyTexture(texture_);
    texture_ = Sdl().CreateTexture(
        renderer_, format, SDL_TEXTUREACCESS_STREAMING, static_cast<int>(width), static_cast<int>(height));
    // After a failure the sizes return to 0, so ShowingIn reports no picture and the next call
    // tries to create the texture again.
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
    textureFormat_ = texture_ ? format : 0;
    return texture_ != nullptr;
}

void SdlPresenter::Present(const MemorySurface& surface)
{
    const std::uint32_t width = surface.Width();
    const std::uint32_t height = surface.Height();
    // An empty surface leaves the last picture standing.
    if (!renderer_ || width == 0 || height == 0)
        return;
    if (surface.Format().Palettised()) {
        PresentPalettised(surface);
        return;
    }
    if (const std::uint32_t format = TextureFormatOf(surface.Format())) {
        if (!EnsureTexture(width, height, format))
            return;
        // Passing the surface's own pitch lets SDL step over the padding at the end of each row.
        Sdl().UpdateTexture(texture_, nullptr, surface.Pixels().data(), surface.Pitch());
    } else {
        // The conversion comes first, so a format that cannot be converted leaves the present
        // texture untouched.
        if (CopyRgb(surface, converted_) != surfaceresult::kOk || !EnsureTexture(width, height, SDL_PIXELFORMAT_RGB24))
            return;
        Sdl().UpdateTexture(texture_, nullptr, converted_.rgb.data(), static_cast<int>(width * 3));
    }
    Show();
}

void SdlPresenter::PresentPalettised(const MemorySurface& surface)
{
    const std::uint32_t width = surface.Width();
    const std::uint32_t height = surface.Height();
    if (!EnsureTexture(width, height, SDL_PIXELFORMAT_XRGB8888))
        return;
    std::uint32_t colours[256] = {}; // black without a palette
    if (const Palette* palette = surface.GetPalette().get()) {
        for (std::size_t i = 0; i < 256; ++i) {
            const PaletteEntry& e = palette->entries[i];
            // Laid out as XRGB8888 with the unused top byte 0: red 255, green 128, blue 0 gives
            // 0x00FF8000.
            colours[i] = std::uint32_t { e.red } << 16 | std::uint32_t { e.green } << 8 | e.blue;
        }
    }
    void* memory = nullptr;
    int pitch = 0;
    // SDL chooses the pitch of the locked memory, which may exceed four bytes a pixel, so each
    // target row is addressed through it. The old contents are not promised to be there, so every
    // pixel is written.
    if (Sdl().LockTexture(texture_, nullptr, &memory, &pitch) != 0)
        return;
    const std::uint8_t* in = surface.Pixels().data();
    auto* out = static_cast<std::uint8_t*>(memory);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * surface.Pitch();
        auto* target = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * pitch);
        for (std::uint32_t x = 0; x < width; ++x)
            target[x] = colours[row[x]];
    }
    // The pixels written reach the texture with the unlock, so it must come before Show.
    Sdl().UnlockTexture(texture_);
    Show();
}

// The picture is stretched over the whole window, so nothing needs clearing first.
void SdlPresenter::Show()
{
    Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
    Sdl().RenderPresent(renderer_);
}

} // namespace platform::sdl
