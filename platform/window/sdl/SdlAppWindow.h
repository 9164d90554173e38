#pragma once

#include "platform/window/AppWindow.h"

struct SDL_Window;

namespace platform::sdl {

// The program's window on SDL2: window events become the Windows messages the program expects
// (focus gained and lost as activation, the close button as close, keys with virtual keys). The
// window opens hidden and shows when the display has set up its drawing there (SdlPresenter), or
// at the latest when the program first takes its messages.
class SdlAppWindow final : public AppWindow {
public:
    ~SdlAppWindow() override;

    std::uint32_t RegisterClass(const std::string& className) override;
    bool Create(const std::string& caption, int width, int height) override;
    void Destroy() override;
    void Raise() override;

    // The window made by Create, or null: the display draws into it, so the program has one window.
    static SDL_Window* ProgramWindow() { return programWindow_; }

protected:
    void Pump(std::deque<WindowMessage>& incoming) override;

private:
    SDL_Window* window_ = nullptr;
    bool showOnPump_ = false;
    static inline SDL_Window* programWindow_ = nullptr;
};

} // namespace platform::sdl
