#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {

// A device-independent bitmap in memory: rows stored bottom-up (the picture's top row last),
// each padded to a multiple of 4 bytes, in any pixel format (channels placed by its masks; 8-bit
// pixels are indexes into the standard palette).
class Dib {
public:
    Dib() = default;
    Dib(int width, int height, PixelFormat format);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const PixelFormat& Format() const { return format_; }
    int Stride() const { return stride_; }
    bool Empty() const { return bits_.empty(); }
    std::uint8_t* Bits() { return bits_.data(); }
    const std::uint8_t* Bits() const { return bits_.data(); }
    std::size_t SizeBytes() const { return bits_.size(); }
    // The first byte of picture row y (0 = top), which lies at the end of the memory.
    std::uint8_t* PictureRow(int y) { return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * stride_; }
    const std::uint8_t* PictureRow(int y) const
    {
        return bits_.data() + static_cast<std::size_t>(height_ - 1 - y) * stride_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_;
    int stride_ = 0;
    std::vector<std::uint8_t> bits_;
};

// Copies src (picture coordinates, top row 0) onto dst of the target, scaling by dropping or
// repeating whole pixels (the colour-on-colour stretch mode) and converting between the 16-bit
// layouts and 24-bit. Both rectangles are clipped: nothing outside the bitmap is read and nothing
// outside the target is written.
void StretchBitmap(const Dib& bitmap, const PixelBox& src, const PixelTarget& target, const PixelBox& dst);

// Sets pixel (x, y) (picture coordinates) to the representable colour nearest to a 0x00BBGGRR
// colour and answers the colour actually set in the same form; -1 outside the bitmap. An 8-bit
// bitmap holds indexes into the standard palette, of which black (0), red (0xF9), green (0xFA),
// blue (0xFC) and white (0xFF) are used.
std::int64_t SetPixel(Dib& bitmap, int x, int y, std::uint32_t colour);

} // namespace platform::gdi
