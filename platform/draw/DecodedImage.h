#pragma once

#include "platform/draw/Palette.h"

#include <cstdint>
#include <vector>

namespace platform {

// What the picture readers give: a decoded picture with the depth it was stored at.
struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0; // as stored: 4, 8, 16 or 24
    std::vector<PaletteEntry> colours; // the colour table of an indexed picture
    // width x height pixels, top row first: a colour-table index for an indexed picture
    // (an index past the table stands for black), else 0xRRGGBB.
    std::vector<std::uint32_t> pixels;

    bool Indexed() const { return bitsPerPixel <= 8; }
};

// Results of the picture readers. A reader never reads outside its input: every count, size and
// offset is checked against it first.
enum class ImageStatus {
    Ok,
    NotRecognised, // not the expected signature
    Truncated, // a header, table or the pixels end past the input
    Unsupported, // a valid picture of a kind we do not read (compression, depth)
    BadValue, // a field out of range (size 0, planes not 1, too many colours)
    CannotRead, // the file could not be opened or read
};

// Runs a reader on an emptied bitmap and empties it again unless the reader succeeds, so that a
// failed read never leaves half a picture behind.
template <typename Reader> ImageStatus ReadOrLeaveEmpty(DecodedImage& out, Reader read)
{
    out = {};
    const ImageStatus status = read();
    if (status != ImageStatus::Ok)
        out = {};
    return status;
}

} // namespace platform
