#pragma once

#include "platform/clock/Clock.h"
#include "platform/input/Acquisition.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyLatch.h"
#include "platform/input/headless/InputScript.h"

#include <array>
#include <vector>

namespace platform::headless {

// Input from the device events of the input script, delivered at their times on the program's
// clock, counted from the construction of the input system. The program starts with the focus; "deactivate" and
// "activate" take it away and give it back, so foreground devices lose and regain their acquisition as they would on a
// desktop.
//
// A script's events can come faster than the program reads its devices. A second change of a key
// or of a mouse button waits, with the script's events after it, until a read of its device has
// seen the first: a tap or a click is never made and undone between two reads, and what the
// script does after a key, a click made after typing among it, never overtakes the key. A program
// that falls behind the script (a busy machine) still sees the pointer go where the script sends
// it:
// - a move waits, likewise, until a mouse read has seen the move before it, so that a move to a
//   corner and a move from there are never summed into one that stops at the screen's edge;
// - a button change waits until kReadsToSettle mouse reads have seen the pointer's last move, as
//   a hand's click follows the pointer's arrival: a control takes a press only once it has seen
//   the pointer come onto it.
// Nothing waits for a device while none is acquired or the program lacks the focus, as then no
// read of it comes.
class HeadlessInput final : public InputSystem {
public:
    HeadlessInput(Clock& clock, InputScript script)
        : clock_(clock)
        , script_(std::move(script))
        , start_(clock.Milliseconds())
    {
    }

    std::unique_ptr<KeyboardDevice> CreateKeyboard(std::uint32_t& result) override;
    std::unique_ptr<MouseDevice> CreateMouse(std::uint32_t& result) override;
    std::vector<JoystickInfo> EnumJoysticks(bool forceFeedbackOnly) override;
    std::unique_ptr<JoystickDevice> CreateJoystick(std::uint32_t instance, std::uint32_t& result) override;

    // What the devices read, as of the events taken so far.
    struct Joystick {
        JoystickInfo info;
        std::uint32_t buttonCount = 0;
        std::array<std::int32_t, kJoystickAxisCount> raw {};
        std::array<bool, 32> buttons {};
    };
    struct State {
        bool focused = true;
        KeyChanges keys;
        std::int32_t mouseX = 0; // movement not yet read
        std::int32_t mouseY = 0;
        std::int32_t mouseZ = 0;
        std::array<bool, 4> mouseButtons {};
        std::vector<Joystick> joysticks;
    };
    // Applies the events due now; every device read calls it first.
    const State& Pump();
    State& Current() { return state_; }

    // The keyboards made by this input system, while they exist, and their reads of the state.
    void AddKeyboard(const Acquisition& keyboard) { keyboards_.push_back(&keyboard); }
    void RemoveKeyboard(const Acquisition& keyboard) { std::erase(keyboards_, &keyboard); }
    void KeyboardRead() { keyUnread_ = {}; }
    // The mouse devices made by this input system, while they exist, and their reads of the state.
    void AddMouse(const Acquisition& mouse) { mice_.push_back(&mouse); }
    void RemoveMouse(const Acquisition& mouse) { std::erase(mice_, &mouse); }
    void MouseRead()
    {
        buttonUnread_ = {};
        moveUnread_ = false;
        if (readsSinceMove_ < kReadsToSettle)
            ++readsSinceMove_;
    }

private:
    void Apply(const InputEvent& event);
    // Whether a mouse (a keyboard) will be read: one is acquired while the program has the focus.
    bool MouseWatched() const;
    bool KeyboardWatched() const;

    Clock& clock_;
    InputScript script_;
    std::uint32_t start_;
    State state_;
    std::vector<const Acquisition*> keyboards_;
    std::array<bool, 256> keyUnread_ {}; // the keys changed since the last keyboard read
    std::vector<const Acquisition*> mice_;
    std::array<bool, 4> buttonUnread_ {}; // the mouse buttons changed since the last mouse read
    // The mouse reads a pointer move needs before a button may change: the read that shows the
    // pointer on a control, and the next, in which the control shows it is under the pointer.
    static constexpr std::uint32_t kReadsToSettle = 2;
    bool moveUnread_ = false; // a move made since the last mouse read
    std::uint32_t readsSinceMove_ = kReadsToSettle;
};

} // namespace platform::headless
