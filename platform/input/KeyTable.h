#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// The keys by name, as input scripts write them: the name, the key's scan code and the virtual
// key of its window message (0 for keys that send none).
struct KeyName {
    const char* name;
    std::uint8_t scanCode;
    std::uint32_t virtualKey;
};

std::span<const KeyName> KeyTable();
// The entry with that name, whatever its case; null when there is none.
const KeyName* FindKey(std::string_view name);

} // namespace platform
