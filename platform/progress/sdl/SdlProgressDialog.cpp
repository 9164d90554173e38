#include "platform/progress/sdl/SdlProgressDialog.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// 180 x 88 dialog units at 1.5 pixels a unit; the button at (45, 60), 87 x 14 units.
constexpr int kWidth = 270;
constexpr int kHeight = 132;
constexpr SDL_Rect kCancelButton { 67, 90, 130, 21 };
constexpr int kPollMilliseconds = 50;

// The title bar shows one line: the line breaks of the progress text become blanks.
std::string OneLine(const std::string& heading, const std::string& text)
{
    std::string line = heading;
    if (!text.empty())
        line += ' ';
    for (const char c : text)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
}

bool InCancelButton(int x, int y)
{
    const SDL_Point point { x, y };
    return SDL_PointInRect(&point, &kCancelButton) == SDL_TRUE;
}

void Draw(SDL_Renderer* renderer, bool pressed)
{
    SDL_SetRenderDrawColor(renderer, 192, 192, 192, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, pressed ? 128 : 224, pressed ? 128 : 224, pressed ? 128 : 224, 255);
    SDL_RenderFillRect(renderer, &kCancelButton);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderDrawRect(renderer, &kCancelButton);
    SDL_RenderPresent(renderer);
}

} // namespace

void SdlProgressDialog::Run(const std::string& heading, ProgressState& state)
{
    SDL_Window* window = SDL_CreateWindow(heading.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
        kHeight, SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        // No window to show: the work goes on without a dialog, and nobody can cancel it.
        if (window)
            SDL_DestroyWindow(window);
        for (std::uint64_t seen = 0;;) {
            const ProgressState::Snapshot now = state.WaitForChange(seen);
            if (now.closeRequested)
                break;
            seen = now.version;
        }
        return;
    }
    const Uint32 windowId = SDL_GetWindowID(window);
    std::uint64_t shown = 0;
    bool pressed = false;
    bool cancelled = false;
    while (!cancelled) {
        const ProgressState::Snapshot now = state.Peek();
        if (now.closeRequested)
            break;
        if (now.version != shown) {
            shown = now.version;
            SDL_SetWindowTitle(window, OneLine(heading, now.text).c_str());
        }
        Draw(renderer, pressed);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kPollMilliseconds))
            continue;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId
            && event.window.event == SDL_WINDOWEVENT_CLOSE)
            cancelled = true;
        else if (event.type == SDL_KEYDOWN && event.key.windowID == windowId && event.key.keysym.sym == SDLK_ESCAPE)
            cancelled = true;
        else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == windowId)
            pressed = InCancelButton(event.button.x, event.button.y);
        else if (event.type == SDL_MOUSEBUTTONUP && event.button.windowID == windowId) {
            cancelled = pressed && InCancelButton(event.button.x, event.button.y);
            pressed = false;
        }
    }
    if (cancelled)
        state.Cancel();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

} // namespace platform::sdl
