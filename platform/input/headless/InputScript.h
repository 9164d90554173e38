#pragma once

#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace platform::headless {

// What a script line does to the input devices.
struct InputEvent {
    enum class Kind : std::uint8_t {
        None,
        Focus, // value 1 gained, 0 lost
        Key, // code: scan code; value 1 down, 0 up
        MouseMove, // value, value2: movement right and down
        MouseWheel, // value: wheel movement
        MouseButton, // code: button 0-3; value 1 down, 0 up
        JoystickAttach, // code: button count; name: product name
        JoystickAxis, // device, code: the axis (JoystickAxis), value: raw -32768..32767
        JoystickButton, // device, code: button 0-31; value 1 down, 0 up
    };
    Kind kind = Kind::None;
    std::uint32_t device = 0; // joysticks are numbered from 0 in the order they are attached
    std::uint32_t code = 0;
    std::int32_t value = 0;
    std::int32_t value2 = 0;
    bool forceFeedback = false;
    std::string name;
};

// The events that drive a headless run, read from a text file (PLATFORM_INPUT_SCRIPT):
//
//   # comment
//   <ms> <event> [<arguments>]
//
// <ms> is a time in milliseconds since the window (window events) or the input system (device
// events) was made; an event is delivered by the first look at the message queue or at an input
// device at or after that time, in file order. Events:
//   activate                 the program becomes the active one
//   deactivate               another program becomes active
//   close                    the window's close button
//   keydown <key>            a key goes down; <key> is a key name (F1..F12, ESCAPE, SPACE, a letter
//   keyup <key>              or digit, UP, HOME, LCONTROL, ...: see KeyTable) or a virtual key
//                            number (0x.. or decimal), which sends a window message only
//   mousemove <dx> <dy>      the mouse moves (right and down are positive)
//   mousewheel <dz>          the wheel turns
//   mousedown <button>       a mouse button (0 left, 1 right, 2 middle, 3 side) goes down
//   mouseup <button>
//   joystick <ff|plain> <buttons> <product name>
//                            a joystick is attached (ff: with force feedback); the first is 0
//   joyaxis <n> <axis> <raw> joystick n's axis (x, y, z, rx, ry, rz) moves to -32768..32767
//   joydown <n> <button>     joystick n's button (0-31) goes down
//   joyup <n> <button>
//   gate <file>              the later events wait until the file (a path from the working folder)
//                            exists; their times then count on from the moment it was seen, so a
//                            test that runs several programs can hold one until another got there
class InputScript {
public:
    struct Event {
        std::uint32_t time = 0;
        WindowMessage message; // message 0: none
        InputEvent input;
        std::string gate; // a gate's file; empty for every other event
    };

    // Lines that are not understood are listed in `errors` ("line N: ...") and skipped.
    static InputScript Parse(std::istream& in, std::vector<std::string>& errors);

    // Moves the window messages due at `now` into `out`.
    template <typename Queue> void TakeDue(std::uint32_t now, Queue& out)
    {
        TakeDueEvents(messages_, now, [&out](const Event& event) {
            if (event.message.message != 0)
                out.push_back(event.message);
            return true;
        });
    }
    // Hands the device events due at `now` to `take` in turn until it answers false: that event
    // and the ones after it wait for a later call.
    template <typename Take> void TakeDueInput(std::uint32_t now, Take take)
    {
        TakeDueEvents(input_, now,
            [&take](const Event& event) { return event.input.kind == InputEvent::Kind::None || take(event.input); });
    }
    bool Finished() const { return messages_.next >= events_.size(); }
    const std::vector<Event>& Events() const { return events_; }

private:
    // How far one taker (the window or the devices) has come, and how long its gates held it.
    struct Cursor {
        std::size_t next = 0;
        std::uint32_t held = 0;
    };

    // `take` is handed each due event in turn and answers whether it took it; one it leaves stops
    // the taking.
    template <typename Take> void TakeDueEvents(Cursor& cursor, std::uint32_t now, Take take)
    {
        for (; cursor.next < events_.size(); ++cursor.next) {
            const Event& event = events_[cursor.next];
            const std::uint32_t due = event.time + cursor.held;
            if (due > now)
                return;
            if (!event.gate.empty()) {
                if (!GateOpen(event.gate))
                    return;
                cursor.held += now - due;
                continue;
            }
            if (!take(event))
                return;
        }
    }
    static bool GateOpen(const std::string& file);

    std::vector<Event> events_;
    Cursor messages_;
    Cursor input_;
};

// The virtual key for a key name of the script, or 0 when it names none.
std::uint32_t VirtualKeyFromName(const std::string& name);

} // namespace platform::headless
