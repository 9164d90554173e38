#pragma once

#include "platform/window/WindowMessage.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

class SingleInstance;

// The program's one window and its message queue. Messages come from the backend (window events,
// keys) and from PostMessage; the key state follows the key messages as they are taken.
class AppWindow {
public:
    virtual ~AppWindow() = default;

    // Registers the window class; a Windows error number (0 on success).
    virtual std::uint32_t RegisterClass(const std::string& className) = 0;
    // Opens and shows the window (the headless backend has none); false when it cannot.
    virtual bool Create(const std::string& caption, int width, int height) = 0;
    // Closes the window and posts kDestroy.
    virtual void Destroy() = 0;
    // Restores the window when it is minimised and brings it to the front.
    virtual void Raise() = 0;

    // Takes the next waiting message; false when none is waiting.
    bool PeekMessage(WindowMessage& message);
    void PostMessage(const WindowMessage& message) { posted_.push_back(message); }
    void PostQuitMessage(std::uint32_t exitCode) { PostMessage({ wm::kQuit, exitCode, 0 }); }
    // Whether the virtual key is held, as of the key messages taken so far.
    bool IsKeyDown(std::uint32_t virtualKey) const { return virtualKey < keys_.size() && keys_[virtualKey]; }

    // Where a second start of the program asks this one to raise its window; may be null.
    void SetSingleInstance(SingleInstance* instance) { instance_ = instance; }

protected:
    // Moves the backend's waiting events into `incoming`.
    virtual void Pump(std::deque<WindowMessage>& incoming) = 0;

private:
    std::deque<WindowMessage> posted_;
    std::array<bool, 256> keys_ {};
    SingleInstance* instance_ = nullptr;
};

} // namespace platform
