/*
 * Turns a text of timed events into the sorted list that drives a headless run. Parse splits each
 * line into a time and words, and ParseEvent turns the words into a window message, a device
 * event, both, or a gate. A bad line adds a message to the caller's error list and reading goes on
 * with the next one. The final sort by time matters to the takers in the class, which stop at the
 * first event that is not due yet.
 */
#include "platform/input/headless/InputScript.h"

#include "platform/input/InputState.h"
#include "platform/input/KeyTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>

namespace platform::headless {
namespace {

// The position in this array becomes the axis code of a joyaxis event, so "x" gives 0 and "rz"
// gives 5. Reordering the names would move other axes.
constexpr const char* kAxisNames[kJoystickAxisCount] = { "x", "y", "z", "rx", "ry", "rz" };

// Digits only, so a sign or a decimal point fails. The limit of nine digits keeps the value at
// 999999999 or less, which lets Parse convert it without overflow.
bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() <= 9
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A whole decimal number within min..max.
std::optional<std::int32_t> Integer(const std::string& text, std::int32_t min, std::int32_t max)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a minus sign but no plus sign and no leading space, and reports overflow
    // as an error. Comparing the stop position with the end rejects trailing text such as "12px".
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

// The number a virtual key is written as (0x.. or decimal), or 0.
std::uint32_t VirtualKeyNumber(const std::string& text)
{
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return 0;
    // A bare "0x" is too short to count as hex. It is then read as decimal, stops at the x and
    // gives 0.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::uint32_t value = 0;
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value, hex ? 16 : 10);
    // "0x1B" gives 27, while "256" and "12a" give 0. A written 0 cannot be told from a failure, so
    // callers treat 0 as no key.
    return error == std::errc() && stop == end && value < 256 ? value : 0;
}

using Kind = InputEvent::Kind;

InputEvent Device(Kind kind, std::uint32_t device, std::uint32_t code, std::int32_t value, std::int32_t value2 = 0)
{
    InputEvent event;
    event.kind = kind;
    event.device = device;
    event.code = code;
    event.value = value;
    event.value2 = value2;
    return event;
}

// Fills `event` from the event word and its arguments; the reason when the line is wrong.
const char* ParseEvent(const std::vector<std::string>& words, InputScript::Event& event)
{
    // Parse has already rejected a line without an event word, so the first word exists.
    const std::string& name = words[0];
    const std::size_t arguments = words.size() - 1;
    const auto argumentsAre = [&](std::size_t n) { return arguments == n; };
    InputEvent& input = event.input;
    if (name == "activate" || name == "deactivate" || name == "close") {
        if (!argumentsAre(0))
            return "unexpected argument";
        if (name == "close") {
            // Only the message is set. The input kind stays None, so TakeDueInput passes over this
            // event.
            event.message = { wm::kClose, 0, 0 };
        } else {
            // The same 1 or 0 goes into the message and into the Focus event, so the window and
            // the devices agree about the focus.
            const std::uint32_t active = name == "activate";
            event.message = { wm::kActivateApp, active, 0 };
            input.kind = Kind::Focus;
            input.value = static_cast<std::int32_t>(active);
        }
        return nullptr;
    }
    if (name == "keydown" || name == "keyup") {
        if (arguments > 1)
            return "unexpected argument";
        const std::string key = arguments ? words[1] : std::string();
        const bool down = name == "keydown";
        std::uint32_t virtualKey = VirtualKeyNumber(key);
        // A name in the key table wins over the reading as a number, so a digit listed there means
        // that key and not the virtual key with that number. A key known only by number has no
        // scan code and leaves the device event empty.
        if (const KeyName* named = FindKey(key)) {
            virtualKey = named->virtualKey;
            input = Device(Kind::Key, 0, named->scanCode, down);
        } else if (virtualKey == 0) {
            return "unknown key";
        }
        // A named key whose virtual key is 0 reaches the devices but sends no window message.
        if (virtualKey != 0)
            event.message = { down ? wm::kKeyDown : wm::kKeyUp, virtualKey, 0 };
        return nullptr;
    }
    if (name == "mousemove") {
        // The count is tested before the words are read, so a missing argument never indexes past
        // the end and ends in the same error as a bad number.
        const auto dx = argumentsAre(2) ? Integer(words[1], -100000, 100000) : std::nullopt;
        const auto dy = argumentsAre(2) ? Integer(words[2], -100000, 100000) : std::nullopt;
        if (!dx || !dy)
            return "expected a movement dx dy";
        input = Device(Kind::MouseMove, 0, 0, *dx, *dy);
        return nullptr;
    }
    if (name == "mousewheel") {
        const auto dz = argumentsAre(1) ? Integer(words[1], -100000, 100000) : std::nullopt;
        if (!dz)
            return "expected a wheel movement";
        input = Device(Kind::MouseWheel, 0, 0, *dz);
        return nullptr;
    }
    if (name == "mousedown" || name == "mouseup") {
        const auto button = argumentsAre(1) ? Integer(words[1], 0, 3) : std::nullopt;
        if (!button)
            return "expected a mouse button 0-3";
        input = Device(Kind::MouseButton, 0, std::uint32_t(*button), name == "mousedown");
        return nullptr;
    }
    if (name == "joystick") {
        const bool kindOk = arguments >= 3 && (words[1] == "ff" || words[1] == "plain");
        const auto buttons = kindOk ? Integer(words[2], 0, 32) : std::nullopt;
        if (!buttons)
            return "expected ff or plain, a button count 0-32 and a product name";
        input = Device(Kind::JoystickAttach, 0, std::uint32_t(*buttons), 0);
        input.forceFeedback = words[1] == "ff";
        // The product name is the rest of the line, rejoined with single spaces, so runs of blanks
        // inside it collapse.
        for (std::size_t i = 3; i < words.size(); ++i)
            input.name += (i > 3 ? " " : "") + words[i];
        return nullptr;
    }
    if (name == "joyaxis") {
        const auto device = argumentsAre(3) ? Integer(words[1], 0, 15) : std::nullopt;
        // An unknown axis and a wrong argument count both end up at the end of the array, so one
        // test below covers both.
        const auto axis = argumentsAre(3) ? std::find(std::begin(kAxisNames), std::end(kAxisNames), words[2])
                                          : std::end(kAxisNames);
        const auto raw = argumentsAre(3) ? Integer(words[3], -32768, 32767) : std::nullopt;
        if (!device || axis == std::end(kAxisNames) || !raw)
            return "expected a joystick 0-15, an axis (x y z rx ry rz) and a value -32768..32767";
        input = Device(Kind::JoystickAxis, std::uint32_t(*device), std::uint32_t(axis - std::begin(kAxisNames)), *raw);
        return nullptr;
    }
    if (name == "joydown" || name == "joyup") {
        const auto device = argumentsAre(2) ? Integer(words[1], 0, 15) : std::nullopt;
        const auto button = argumentsAre(2) ? Integer(words[2], 0, 31) : std::nullopt;
        if (!device || !button)
            return "expected a joystick 0-15 and a button 0-31";
        input = Device(Kind::JoystickButton, std::uint32_t(*device), std::uint32_t(*button), name == "joydown");
        return nullptr;
    }
    if (name == "gate") {
        if (!argumentsAre(1))
            return "expected a file";
        // Message and input kind stay empty, because the takers test the gate first and never hand
        // this event out. A path with a blank in it splits into two words and is refused above.
        event.gate = words[1];
        return nullptr;
    }
    return "unknown event";
}

} // namespace

std::uint32_t VirtualKeyFromName(const std::string& name)
{
    if (const KeyName* key = FindKey(name))
        return key->virtualKey;
    return VirtualKeyNumber(name);
}

InputScript InputScript::Parse(std::istream& in, std::vector<std::string>& errors)
{
    InputScript script;
    std::string line;
    // The count goes up in the loop header, so blank, comment and rejected lines count too and the
    // reported number matches the text.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string time;
        // A blank line leaves the time empty. Only a # that starts the first word makes a comment;
        // after an event it is an ordinary argument.
        fields >> time;
        if (time.empty() || time[0] == '#')
            continue;
        const auto fail = [&](const char* why) { errors.push_back("line " + std::to_string(number) + ": " + why); };
        if (!IsNumber(time)) {
            fail("expected a time in milliseconds");
            continue;
        }
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.empty()) {
            fail("unknown event");
            continue;
        }
        // Made anew for each line, so whatever a failed ParseEvent had filled in is dropped with
        // it.
        Event parsed;
        parsed.time = static_cast<std::uint32_t>(std::stoul(time));
        if (const char* why = ParseEvent(words, parsed)) {
            fail(why);
            continue;
        }
        script.events_.push_back(parsed);
    }
    // Events keep file order among equal times; a time earlier than the one before comes after it.
    std::stable_sort(
        script.events_.begin(), script.events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

// A failed lookup counts as a closed gate instead of throwing, and the taker asks again on its
// next call. With a gate at 100 first seen open at 250, the taker adds 150 to its held time, so an
// event written at 200 is due at 350.
bool InputScript::GateOpen(const std::string& file)
{
    std::error_code error;
    return std::filesystem::exists(file, error);
}

} // namespace platform::headless
