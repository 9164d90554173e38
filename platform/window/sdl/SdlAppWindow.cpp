#include "platform/window/sdl/SdlAppWindow.h"

#include "platform/WinError.h"
#include "platform/sdl/SdlLibrary.h"

#include <utility>

namespace platform::sdl {
namespace {

// SDL numbers windows from 1; a program has a handful at most.
constexpr Uint32 kMaxWindowIds = 16;

// The virtual key of an SDL key, or 0 for keys the program does not use.
std::uint32_t VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::kF1 + static_cast<std::uint32_t>(key - SDLK_F1);
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + static_cast<std::uint32_t>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint32_t>(key);
    if (key == SDLK_ESCAPE)
        return vk::kEscape;
    if (key == SDLK_SPACE)
        return vk::kSpace;
    return 0;
}

} // namespace

SdlAppWindow::~SdlAppWindow()
{
    if (window_)
        Sdl().DestroyWindow(window_);
}

std::uint32_t SdlAppWindow::RegisterClass(const std::string&)
{
    return winerror::kSuccess;
}

bool SdlAppWindow::Create(const std::string& caption, int width, int height)
{
    // Hidden until the display has made its renderer, which may replace the system's window
    // underneath (an OpenGL renderer needs a window made for it): the player, and anything that
    // looks for the window, only ever sees the one that stays.
    window_ = Sdl().CreateWindow(
        caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    programWindow_ = window_;
    showOnPump_ = window_ != nullptr;
    return window_ != nullptr;
}

void SdlAppWindow::Destroy()
{
    if (!window_)
        return;
    Sdl().DestroyWindow(window_);
    showOnPump_ = false;
    if (programWindow_ == window_)
        programWindow_ = nullptr;
    window_ = nullptr;
    PostMessage({ wm::kDestroy, 0, 0 });
}

void SdlAppWindow::Raise()
{
    // The program's window may have been opened by the display rather than here.
    SDL_Window* window = window_;
    for (Uint32 id = 1; !window && id <= kMaxWindowIds; ++id)
        window = Sdl().GetWindowFromID(id);
    if (!window)
        return;
    Sdl().RestoreWindow(window);
    Sdl().RaiseWindow(window);
}

void SdlAppWindow::Pump(std::deque<WindowMessage>& incoming)
{
    // The display shows the window once it draws there; a program that draws none sees it now.
    if (showOnPump_) {
        Sdl().ShowWindow(window_);
        showOnPump_ = false;
    }
    // A close of the window comes as SDL's window close followed by its quit, and every click on
    // the close button while the program was busy (loading a maze) waits in the queue: all the
    // requests taken at once are one, so that the program asks once whether to quit.
    bool closeTaken = false;
    const auto close = [&] {
        if (!std::exchange(closeTaken, true))
            incoming.push_back({ wm::kClose, 0, 0 });
    };
    SDL_Event event;
    while (Sdl().PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                incoming.push_back({ wm::kActivateApp, 1, 0 });
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                incoming.push_back({ wm::kActivateApp, 0, 0 });
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                close();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::uint32_t key = VirtualKey(event.key.keysym.sym))
                incoming.push_back({ event.type == SDL_KEYDOWN ? wm::kKeyDown : wm::kKeyUp, key, 0 });
            break;
        default:
            break;
        }
    }
}

} // namespace platform::sdl
