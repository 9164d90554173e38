#include "platform/progress/sdl/SdlProgressDialog.h"

#include "platform/sdl/SdlLibrary.h"

namespace platform::sdl {
namespace {

// 180 x 88 dialog units at 1.5 pixels a unit; the button at (45, 60), 87 x 14 units.
constexpr int kWidth = 270;
constexpr int kHeight = 132;
constexpr SDL_Rect kCancelButton { 67, 90, 130, 21 };
// Updates come once a picture, far more often than anyone can read; the window is redrawn at
// most this often, while events are taken at every update.
constexpr Uint32 kRedrawMilliseconds = 50;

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
    Sdl().SetRenderDrawColor(renderer, 192, 192, 192, 255);
    Sdl().RenderClear(renderer);
    Sdl().SetRenderDrawColor(renderer, pressed ? 128 : 224, pressed ? 128 : 224, pressed ? 128 : 224, 255);
    Sdl().RenderFillRect(renderer, &kCancelButton);
    Sdl().SetRenderDrawColor(renderer, 0, 0, 0, 255);
    Sdl().RenderDrawRect(renderer, &kCancelButton);
    Sdl().RenderPresent(renderer);
}

// The window an event belongs to; 0 for events of no window (quit, joysticks, user events).
Uint32 EventWindow(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_TEXTINPUT:
        return event.text.windowID;
    case SDL_TEXTEDITING:
        return event.edit.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    default:
        return 0;
    }
}

} // namespace

SdlProgressDialog::~SdlProgressDialog()
{
    Close();
}

void SdlProgressDialog::Open(const std::string& heading)
{
    Close();
    heading_ = heading;
    cancelled_ = false;
    pressed_ = false;
    drawn_ = false;
    window_ = Sdl().CreateWindow(heading.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
        SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    renderer_ = window_ ? Sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer_) {
        // No window to show: the work goes on without a dialog, and nobody can cancel it.
        Close();
        return;
    }
    windowId_ = Sdl().GetWindowID(window_);
}

bool SdlProgressDialog::Update(std::int64_t, const std::string& text)
{
    if (!window_ || cancelled_)
        return cancelled_;
    Sdl().PumpEvents();
    Sdl().FilterEvents(&SdlProgressDialog::TakeOwnEvent, this);
    const Uint32 now = Sdl().GetTicks();
    if (!cancelled_ && (!drawn_ || now - lastDrawn_ >= kRedrawMilliseconds)) {
        drawn_ = true;
        lastDrawn_ = now;
        Sdl().SetWindowTitle(window_, OneLine(heading_, text).c_str());
        Draw(renderer_, pressed_);
    }
    return cancelled_;
}

void SdlProgressDialog::Close()
{
    if (renderer_)
        Sdl().DestroyRenderer(renderer_);
    if (window_)
        Sdl().DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    windowId_ = 0;
}

int SdlProgressDialog::TakeOwnEvent(void* self, SDL_Event* event)
{
    auto& dialog = *static_cast<SdlProgressDialog*>(self);
    if (dialog.windowId_ == 0 || EventWindow(*event) != dialog.windowId_)
        return 1;
    dialog.Handle(*event);
    return 0;
}

void SdlProgressDialog::Handle(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        cancelled_ = true;
    else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
        cancelled_ = true;
    else if (event.type == SDL_MOUSEBUTTONDOWN)
        pressed_ = InCancelButton(event.button.x, event.button.y);
    else if (event.type == SDL_MOUSEBUTTONUP) {
        cancelled_ = cancelled_ || (pressed_ && InCancelButton(event.button.x, event.button.y));
        pressed_ = false;
    }
}

} // namespace platform::sdl
