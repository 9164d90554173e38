#pragma once

#include "platform/progress/ProgressDialog.h"

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace platform::sdl {

// A small always-on-top window: the heading and the progress line in its title, and a Cancel
// button (Escape and closing the window cancel too). Every call comes from the thread that owns
// the windows; Update takes the dialog's own events off the queue and leaves the rest in place.
class SdlProgressDialog final : public ProgressDialog {
public:
    SdlProgressDialog() = default;
    ~SdlProgressDialog() override;
    SdlProgressDialog(const SdlProgressDialog&) = delete;
    SdlProgressDialog& operator=(const SdlProgressDialog&) = delete;

    void Open(const std::string& heading) override;
    bool Update(std::int64_t frame, const std::string& text) override;
    void Close() override;

    // The dialog window's id while it is open, 0 otherwise (for tests that send it events).
    std::uint32_t WindowId() const { return windowId_; }

private:
    // The queue filter: handles and removes the dialog window's events, keeps all others.
    static int TakeOwnEvent(void* self, SDL_Event* event);
    void Handle(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::uint32_t windowId_ = 0;
    std::string heading_;
    std::uint32_t lastDrawn_ = 0;
    bool drawn_ = false;
    bool pressed_ = false;
    bool cancelled_ = false;
};

} // namespace platform::sdl
