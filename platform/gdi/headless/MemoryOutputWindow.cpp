/*
 * Lends its own pixel buffer as the drawing target and counts the contexts lent out, which
 * ReleaseDC counts down again.
 */
#include "platform/gdi/headless/MemoryOutputWindow.h"

namespace platform::gdi::headless {

// Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, so the pitch is 16.
// pitch_ is declared before pixels_, so it is ready to size the buffer.
MemoryOutputWindow::MemoryOutputWindow(int width, int height, PixelFormat format)
    : width_(width)
    , height_(height)
    , format_(format)
    , pitch_(static_cast<int>((static_cast<std::uint32_t>(width) * format.BytesPerPixel() + 3) & ~3u))
    , pixels_(static_cast<std::size_t>(pitch_) * height)
{
}

bool MemoryOutputWindow::GetDC(PixelTarget& target)
{
    if (!contextAvailable_)
        return false;
    target = { pixels_.data(), pitch_, width_, height_, format_ };
    ++openContexts_;
    return true;
}

RegionKind MemoryOutputWindow::ClipBox(PixelBox& box) const
{
    box = { 0, 0, width_, height_ };
    return covered_ ? RegionKind::Complex : RegionKind::Simple;
}

} // namespace platform::gdi::headless
