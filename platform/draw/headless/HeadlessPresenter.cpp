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

void HeadlessPresenter::Present(const RgbImage& picture)
{
    last_ = picture;
    ++presentCount_;
}

} // namespace platform::headless
