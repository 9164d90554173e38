#pragma once

#include "platform/gdi/OutputWindow.h"

#include <vector>

namespace platform::gdi::headless {

// A window whose client area is kept in memory, at a settable position and visibility, so that
// tests can read what was drawn and place the window partly off the screen or under another.
class MemoryOutputWindow final : public OutputWindow {
public:
    MemoryOutputWindow(int width, int height, PixelFormat format);

    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    int OriginX() const override { return originX_; }
    int OriginY() const override { return originY_; }
    int BitsPerPixel() const override { return static_cast<int>(format_.bitsPerPixel); }
    bool GetDC(PixelTarget& target) override;
    void ReleaseDC() override { --openContexts_; }
    RegionKind ClipBox(PixelBox& box) const override;

    void MoveTo(int x, int y)
    {
        originX_ = x;
        originY_ = y;
    }
    // A covered window has a clip region of several pieces.
    void SetCovered(bool covered) { covered_ = covered; }
    void SetDeviceContextAvailable(bool available) { contextAvailable_ = available; }
    int OpenContexts() const { return openContexts_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    int Pitch() const { return pitch_; }

private:
    int width_;
    int height_;
    PixelFormat format_;
    int pitch_;
    std::vector<std::uint8_t> pixels_;
    int originX_ = 0;
    int originY_ = 0;
    bool covered_ = false;
    bool contextAvailable_ = true;
    int openContexts_ = 0;
};

} // namespace platform::gdi::headless
