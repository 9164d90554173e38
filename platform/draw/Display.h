#pragma once

#include "platform/draw/DisplayConfig.h"
#include "platform/draw/Presenter.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

enum class CooperativeLevel { Normal, Exclusive };

// The display: enumeration of drivers, devices and modes, the program's window, the display mode,
// the surfaces (all in memory) and presentation through the backend's presenter. Operations that
// can fail answer a surfaceresult code.
class Display {
public:
    static constexpr std::uint32_t kLargestSurfaceSide = 4096;

    explicit Display(std::unique_ptr<Presenter> presenter, DisplayConfig config = DisplayConfig::ThisMachine());

    const std::vector<DriverInfo>& Drivers() const { return config_.drivers; }
    const std::vector<DeviceInfo>& Devices() const { return config_.devices; }
    const std::vector<DisplayMode>& Modes() const { return config_.modes; }

    bool OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height);
    void CloseWindow();
    bool HasWindow() const { return presenter_->HasWindow(); }
    void ShowCursor(bool visible) { presenter_->ShowCursor(visible); }

    void SetCooperativeLevel(CooperativeLevel level) { level_ = level; }
    CooperativeLevel GetCooperativeLevel() const { return level_; }

    // Switches to one of the offered full-screen modes (kUnsupportedMode for any other; the mode
    // stays). The window keeps its size: the presenter scales the picture to it.
    [[nodiscard]] std::uint32_t SetDisplayMode(const DisplayMode& mode);
    // Back to the desktop mode.
    std::uint32_t RestoreDisplayMode();
    // The full-screen mode set last, or the desktop mode.
    const DisplayMode& CurrentMode() const { return mode_; }
    // The pixel format of a display depth: palettised 8-bit, RGB565 or 24-bit RGB.
    static PixelFormat FormatForDepth(std::uint32_t bitsPerPixel);

    // Makes the primary surface at the current mode's size and format, with one attached back
    // buffer when `withBackBuffer` (a flipping chain). An earlier primary is released first.
    [[nodiscard]] std::uint32_t CreatePrimary(bool withBackBuffer, std::shared_ptr<MemorySurface>& primary);
    // The back buffer attached to the primary, or null.
    std::shared_ptr<MemorySurface> AttachedBackBuffer() const { return back_; }
    void ReleasePrimary();
    // An off-screen surface in the current mode's format, or in `format` when it has one.
    // kInvalidParams for a side of 0 or above kLargestSurfaceSide.
    [[nodiscard]] std::uint32_t CreateSurface(
        std::uint32_t width, std::uint32_t height, const PixelFormat* format, std::shared_ptr<MemorySurface>& surface);
    // A 16-bit depth buffer.
    [[nodiscard]] std::uint32_t CreateDepthBuffer(
        std::uint32_t width, std::uint32_t height, std::shared_ptr<MemorySurface>& surface);

    // Exchanges the primary's and the back buffer's pixels and shows the new front
    // (kInvalidParams without a flipping chain).
    std::uint32_t Flip();
    // Shows the primary surface as it is: after drawing into it directly.
    std::uint32_t Present();

private:
    std::unique_ptr<Presenter> presenter_;
    DisplayConfig config_;
    DisplayMode mode_;
    CooperativeLevel level_ = CooperativeLevel::Normal;
    std::shared_ptr<MemorySurface> primary_;
    std::shared_ptr<MemorySurface> back_;
};

} // namespace platform
