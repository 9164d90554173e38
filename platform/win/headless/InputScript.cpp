/*
 * Turns the text of an input script into window messages with times. Parse checks one line at a
 * time, records a reason for each line it rejects and goes on with the next, using
 * VirtualKeyFromName for the key events. The result is sorted by time because TakeDue stops at the
 * first event that is not yet due.
 */
#include "platform/win/headless/InputScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace platform::headless {

// Tries names first, then single characters, function keys and numbers, ignoring case. The order
// matters: "7" is the digit key with code 0x37, not key number 7, and "F" is the letter.
std::uint32_t VirtualKeyFromName(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "ESCAPE")
        return vk::kEscape;
    if (upper == "SPACE")
        return vk::kSpace;
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
        return static_cast<unsigned char>(upper[0]);
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
        const std::string digits = upper.substr(1);
        if (std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
            // One or two digits at this point, so stoi cannot overflow; "F5" gives kF1 + 4, while
            // "F13" falls through to 0.
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12)
                return vk::kF1 + static_cast<std::uint32_t>(n - 1);
        }
    }
    if (!upper.empty() && std::isdigit(static_cast<unsigned char>(upper[0]))) {
        std::size_t used = 0;
        // Base 0 reads the prefix: "0x1B" and "27" both give 27, and a leading 0 means octal. Text
        // left over, as in "12ab", makes the name unknown.
        const unsigned long value = std::stoul(upper, &used, 0);
        if (used == upper.size() && value > 0 && value < 256)
            return static_cast<std::uint32_t>(value);
    }
    return 0;
}

InputScript InputScript::Parse(std::istream& in, std::vector<std::string>& errors)
{
    InputScript script;
    std::string line;
    // Blank and comment lines are counted too, so the reported numbers match the file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string time, event, argument, extra;
        fields >> time;
        if (time.empty() || time[0] == '#')
            continue;
        fields >> event >> argument >> extra;
        const auto fail = [&](const char* why) { errors.push_back("line " + std::to_string(number) + ": " + why); };
        // Digits only, since stoul would accept a sign; at most nine of them, so the value fits 32
        // bits.
        if (!std::all_of(time.begin(), time.end(), [](unsigned char c) { return std::isdigit(c); })
            || time.size() > 9) {
            fail("expected a time in milliseconds");
            continue;
        }
        Event parsed;
        parsed.time = static_cast<std::uint32_t>(std::stoul(time));
        if (event == "activate" || event == "deactivate") {
            parsed.message = { wm::kActivateApp, event == "activate" ? 1u : 0u, 0 };
        } else if (event == "close") {
            parsed.message = { wm::kClose, 0, 0 };
        } else if (event == "keydown" || event == "keyup") {
            const std::uint32_t key = VirtualKeyFromName(argument);
            // A key event without an argument also ends here, because the empty name gives 0.
            if (key == 0) {
                fail("unknown key");
                continue;
            }
            parsed.message = { event == "keydown" ? wm::kKeyDown : wm::kKeyUp, key, 0 };
        } else {
            fail("unknown event");
            continue;
        }
        // Only key events take an argument, so "close now" is rejected, as is a comment after an
        // event.
        if (!extra.empty()
            || (!argument.empty() && parsed.message.message != wm::kKeyDown && parsed.message.message != wm::kKeyUp)) {
            fail("unexpected argument");
            continue;
        }
        script.events_.push_back(parsed);
    }
    // Events keep file order among equal times; a time earlier than the one before comes after it.
    std::stable_sort(
        script.events_.begin(), script.events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

} // namespace platform::headless
