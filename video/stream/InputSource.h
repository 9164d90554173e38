#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace video {

// Where a movie's bytes come from: a file or an internet address. The stream object asks for
// blocks of BlockSize bytes.
class InputSource {
public:
    virtual ~InputSource() = default;

    // Opens `path`; a status code (negative on failure).
    [[nodiscard]] virtual std::int32_t Open(const std::string& path, std::uint32_t flags) = 0;
    // Reads up to `count` bytes; the number read, 0 or less at the end or on an error.
    [[nodiscard]] virtual std::int64_t Read(std::uint8_t* buffer, std::size_t count) = 0;
    // Moves to `offset` from the start (origin 0), the current position (1) or the end (2); the
    // new position, or -1 on failure.
    virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
    // The total size in bytes.
    virtual std::uint32_t Size() = 0;
    virtual std::int32_t Close(std::uint32_t flag) = 0;
    // How many bytes one refill asks for.
    virtual std::size_t BlockSize() const = 0;
};

} // namespace video
