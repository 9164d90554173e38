#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace video {

// Fields of memory that only processes on this machine share (the picture pool), kept in the
// machine's own byte order and copied bytewise, since the memory promises no alignment.
template <typename T> T LoadNative(const std::uint8_t* base, std::size_t offset)
{
    T value {};
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}

template <typename T> void StoreNative(std::uint8_t* base, std::size_t offset, T value)
{
    std::memcpy(base + offset, &value, sizeof value);
}

} // namespace video
