#pragma once

#include <cstdint>

namespace platform {

// A rectangle of pixels: left and top included, right and bottom excluded.
struct SurfaceRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int64_t Width() const { return std::int64_t { right } - left; }
    std::int64_t Height() const { return std::int64_t { bottom } - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    // Whether the rectangle is not empty and lies inside a surface of the given size.
    bool Inside(std::uint32_t width, std::uint32_t height) const
    {
        return !Empty() && left >= 0 && top >= 0 && static_cast<std::int64_t>(right) <= width
            && static_cast<std::int64_t>(bottom) <= height;
    }
    friend bool operator==(const SurfaceRect&, const SurfaceRect&) = default;
};

} // namespace platform
