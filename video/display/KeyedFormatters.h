#pragma once

#include "video/display/DisplayBinding.h"

namespace video {

// The widening formatter with the chroma key: a 2 x 2 block whose chroma lies in the block range
// is keyed whole; in a block whose chroma lies in the pixel range, each pixel whose luma lies in
// the luma range is keyed. Keyed pixels are left untouched.
void FormatPictureWideKeyed16(const DisplayPicture& picture, DisplayBinding& binding);
// The same, with keyed blocks written as 0xF01F and keyed pixels as 0xF000.
void FormatPictureWideFilled16(const DisplayPicture& picture, DisplayBinding& binding);

// The key test on one sample, as the keyed formatters apply it.
bool IsChromaKeyed(const DisplayBinding& binding, std::uint8_t y, std::uint8_t cr, std::uint8_t cb);

} // namespace video
