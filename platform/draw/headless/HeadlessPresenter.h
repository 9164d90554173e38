#pragma once

#include "platform/draw/Presenter.h"
#include "platform/draw/RgbImage.h"

#include <cstdint>
#include <string>

namespace platform::headless {

// Keeps what would be shown: the window's state, the number of pictures and, when asked for at
// construction (tests that look at the screen), a copy of the last picture. Without that, a
// picture costs nothing.
class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(bool keepPictures = false)
        : keepPictures_(keepPictures)
    {
    }

    bool OpenWindow(const std::string& title, std::uint32_t width, std::uint32_t height) override;
    void CloseWindow() override { open_ = false; }
    bool HasWindow() const override { return open_; }
    void ShowCursor(bool visible) override { cursorVisible_ = visible; }
    void Present(const MemorySurface& surface) override;

    const std::string& Title() const { return title_; }
    std::uint32_t WindowWidth() const { return width_; }
    std::uint32_t WindowHeight() const { return height_; }
    bool CursorVisible() const { return cursorVisible_; }
    // The last picture presented (empty before the first, and without keepPictures) and how many
    // were presented.
    const RgbImage& LastPicture() const { return last_; }
    std::uint64_t PresentCount() const { return presentCount_; }

private:
    bool keepPictures_;
    bool open_ = false;
    std::string title_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool cursorVisible_ = true;
    RgbImage last_;
    std::uint64_t presentCount_ = 0;
};

} // namespace platform::headless
