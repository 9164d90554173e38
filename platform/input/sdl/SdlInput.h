#pragma once

#include "platform/input/InputSystem.h"
#include "platform/input/KeyLatch.h"

#include <cstdint>
#include <utility>

union SDL_Event;

namespace platform::sdl {

// Keyboard, mouse and joysticks on SDL2. Every device read pumps SDL's events first, so that the
// state is current even inside loops that do not run the main loop; the events stay queued for the
// window. The devices have the focus while the program's window has the keyboard focus.
class SdlInput final : public InputSystem {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    std::unique_ptr<KeyboardDevice> CreateKeyboard(std::uint32_t& result) override;
    std::unique_ptr<MouseDevice> CreateMouse(std::uint32_t& result) override;
    std::vector<JoystickInfo> EnumJoysticks(bool forceFeedbackOnly) override;
    std::unique_ptr<JoystickDevice> CreateJoystick(std::uint32_t instance, std::uint32_t& result) override;

    // Pumps the events; whether the program has the focus.
    bool Pump();
    // The wheel movement since the previous call.
    std::int32_t TakeWheel();
    // The mouse buttons pressed since the previous call (SDL's button masks), released or not.
    std::uint32_t TakeButtonPresses() { return std::exchange(buttonPresses_, 0); }
    // The keys' presses and releases so far.
    const KeyChanges& Keys() const { return keys_; }

private:
    bool joysticks_ = false;
    bool haptic_ = false;
    std::int32_t wheel_ = 0;
    std::uint32_t buttonPresses_ = 0;
    bool focusKnown_ = false;
    KeyChanges keys_;

    // Counts the wheel, the keys' changes and the buttons' presses as SDL queues their events.
    static int WatchEvent(void* self, SDL_Event* event);
};

} // namespace platform::sdl
