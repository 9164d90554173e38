#include "platform/draw/headless/HeadlessPresenter.h"

namespace platform::headless {

bool HeadlessPresenter::OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height)
{
    open_ = true;
    title_ = title;
    width_ = width;
    height_ = height;
    return true;
}

void HeadlessPresenter::Present(const MemorySurface& surface)
{
    if (keepPictures_)
        (void)CopyRgb(surface, last_); // a format it cannot show leaves the picture empty
    ++presentCount_;
}

} // namespace platform::headless
