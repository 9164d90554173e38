/*
 * Keeps the current display mode, makes in-memory surfaces to match it and shows the primary one
 * through the presenter. CreatePrimary takes size and format from the mode at that moment, so a
 * later mode change leaves existing surfaces as they are. Flip exchanges pixels and then goes
 * through Present, which holds the primary locked while it is shown.
 */
#include "platform/draw/Display.h"

#include <algorithm>

namespace platform {

// mode_ is copied from config_, not from the parameter, which has been moved from by then; config_
// must stay declared before mode_.
Display::Display(std::unique_ptr<Presenter> presenter, DisplayConfig config)
    : presenter_(std::move(presenter))
    , config_(std::move(config))
    , mode_(config_.desktop)
{
}

bool Display::OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height)
{
    return presenter_->OpenWindow(title, width, height);
}

void Display::CloseWindow()
{
    presenter_->CloseWindow();
}

std::uint32_t Display::SetDisplayMode(const DisplayMode& mode)
{
    if (std::find(config_.modes.begin(), config_.modes.end(), mode) == config_.modes.end())
        return surfaceresult::kUnsupportedMode;
    mode_ = mode;
    return surfaceresult::kOk;
}

std::uint32_t Display::RestoreDisplayMode()
{
    mode_ = config_.desktop;
    return surfaceresult::kOk;
}

PixelFormat Display::FormatForDepth(std::uint32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
        return PixelFormat::Palette8();
    case 24:
        return PixelFormat::Rgb24();
    default:
        return PixelFormat::Rgb565();
    }
}

std::uint32_t Display::CreatePrimary(bool withBackBuffer, std::shared_ptr<MemorySurface>& primary)
{
    // Drops the old back buffer too, so that a primary made without one does not keep an earlier
    // one attached.
    ReleasePrimary();
    const PixelFormat format = FormatForDepth(mode_.bitsPerPixel);
    primary_ = std::make_shared<MemorySurface>(mode_.width, mode_.height, format);
    if (withBackBuffer)
        back_ = std::make_shared<MemorySurface>(mode_.width, mode_.height, format);
    primary = primary_;
    return surfaceresult::kOk;
}

void Display::ReleasePrimary()
{
    primary_.reset();
    back_.reset();
}

std::uint32_t Display::CreateSurface(
    std::uint32_t width, std::uint32_t height, const PixelFormat* format, std::shared_ptr<MemorySurface>& surface)
{
    // Cleared first so that a refused size leaves the caller with null.
    surface.reset();
    if (width == 0 || height == 0 || width > kLargestSurfaceSide || height > kLargestSurfaceSide)
        return surfaceresult::kInvalidParams;
    surface = std::make_shared<MemorySurface>(width, height, format ? *format : FormatForDepth(mode_.bitsPerPixel));
    return surfaceresult::kOk;
}

std::uint32_t Display::CreateDepthBuffer(
    std::uint32_t width, std::uint32_t height, std::shared_ptr<MemorySurface>& surface)
{
    // An explicit format keeps the buffer at 16 bits whatever the depth of the current mode.
    const PixelFormat depth { 16, 0, 0, 0 };
    return CreateSurface(width, height, &depth, surface);
}

std::uint32_t Display::Flip()
{
    if (!primary_ || !back_)
        return surfaceresult::kInvalidParams;
    // Tested before the exchange so that a refusal leaves both pictures in place.
    if (primary_->Locked() || back_->Locked())
        return surfaceresult::kSurfaceBusy;
    primary_->SwapPixels(*back_);
    // A failure here does not undo the exchange.
    return Present();
}

std::uint32_t Display::Present()
{
    if (!primary_)
        return surfaceresult::kInvalidParams;
    LockedSurface locked;
    const std::uint32_t result = primary_->Lock(locked);
    if (result != surfaceresult::kOk)
        return result;
    presenter_->Present(*primary_);
    primary_->Unlock();
    return surfaceresult::kOk;
}

} // namespace platform
