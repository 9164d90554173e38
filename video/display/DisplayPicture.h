#pragma once

#include <cstdint>

namespace video {

// A decoded picture as the display reads it: a luma plane and two chroma planes of half the width
// and height (4:2:0), each with its own row pitch. Pictures from the decoder's buffers have Cb and
// Cr side by side in one row (Cr = Cb + 176, pitch 352); raw planar pictures have separate planes.
struct DisplayPicture {
    const std::uint8_t* luma = nullptr;
    const std::uint8_t* cb = nullptr;
    const std::uint8_t* cr = nullptr;
    int lumaPitch = 0;
    int chromaPitch = 0;
    int width = 0; // in luma samples, at most 352
    int height = 0; // in luma rows, at most 240
    bool decoded = true; // completely decoded; an incomplete picture is not drawn

    std::uint8_t Y(int x, int y) const { return luma[y * lumaPitch + x]; }
    std::uint8_t Cb(int cx, int cy) const { return cb[cy * chromaPitch + cx]; }
    std::uint8_t Cr(int cx, int cy) const { return cr[cy * chromaPitch + cx]; }
};

} // namespace video
