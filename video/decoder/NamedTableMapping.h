#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace video {

// A named, read-only table shared by every user in the process: the first user creates and fills
// it under a lock, later users get the same copy, and it disappears when the last user lets go.
// Users only ever see it as const, so nobody can change it after filling.
class NamedTableMapping {
public:
    using Table = std::vector<std::int16_t>;
    using FillFn = void (*)(std::span<std::int16_t> table);

    // The table of that name, created with `count` entries and filled by `fill` when no user holds
    // it. A user who finds it existing waits until the creator has finished filling it.
    static std::shared_ptr<const Table> Open(const std::string& name, std::size_t count, FillFn fill);

    // How many times the table of that name has been filled in this process.
    static int FillCount(const std::string& name);
};

} // namespace video
