#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace frontend {

// A key the keyboard set-up can bind: its scan code and the name the screen shows for it.
struct KeyName {
    std::uint8_t scanCode;
    const char* name; // at most 7 characters
};

// Every key that can be bound, in the order in which a pressed key is looked for.
extern const std::array<KeyName, 93> KeyNameTable;

// The position in KeyNameTable of the first entry with that scan code; none when it has none.
std::optional<std::size_t> FindKeyName(std::uint32_t scanCode);

// What a slot shows for a scan code: the table's name, or for a code the table lacks the code in
// the label form of the set-up screens ("KEY" and three digits).
std::string KeyLabel(std::uint32_t scanCode);

} // namespace frontend
