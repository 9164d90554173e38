#pragma once

#include "platform/win/WindowMessage.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace platform::headless {

// The events that drive a headless run, read from a text file (PLATFORM_INPUT_SCRIPT):
//
//   # comment
//   <ms> <event> [<argument>]
//
// <ms> is a time in milliseconds since the window was made; an event is delivered by the first look at the message
// queue at or after that time, in file order. Events:
//   activate              the program becomes the active one
//   deactivate            another program becomes active
//   close                 the window's close button
//   keydown <key>         a key goes down; <key> is F1..F12, ESCAPE, SPACE, a letter or digit,
//   keyup <key>           or a virtual key number (0x.. or decimal)
// Later areas add their own events (mouse, joystick) in the same shape.
class InputScript {
public:
    struct Event {
        std::uint32_t time = 0;
        WindowMessage message;
    };

    // Lines that are not understood are listed in `errors` ("line N: ...") and skipped.
    static InputScript Parse(std::istream& in, std::vector<std::string>& errors);

    // Moves the events due at `now` into `out`.
    template <typename Queue> void TakeDue(std::uint32_t now, Queue& out)
    {
        while (next_ < events_.size() && events_[next_].time <= now)
            out.push_back(events_[next_++].message);
    }
    bool Finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& Events() const { return events_; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

// The virtual key for a key name of the script, or 0 when it names none.
std::uint32_t VirtualKeyFromName(const std::string& name);

} // namespace platform::headless
