#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The block that a BinaryFile body passes through: bytes [0, end) are valid when reading, and
// `current` is the next byte to read or write.
class FileBuffer {
public:
    static constexpr std::size_t kSize = 133120;

    FileBuffer()
        : bytes_(kSize)
    {
    }

    // The buffer that every BinaryFile uses unless given its own, so one binary file is open at a
    // time.
    static FileBuffer& Shared();

    std::uint8_t* Data() { return bytes_.data(); }
    void Rewind()
    {
        current = 0;
        end = 0;
    }

    std::size_t current = 0;
    std::size_t end = 0;
    // The open file that uses the buffer, or null.
    const void* owner = nullptr;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace engine
