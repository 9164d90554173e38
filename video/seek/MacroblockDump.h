#pragma once

#include "video/decoder/DecodedPicture.h"
#include "video/decoder/DecoderState.h"

#include <cstdint>
#include <functional>

namespace video {

// The text lines of one macroblock of a decoded picture: a heading, its 16 rows of 16 luminance
// samples, then a heading and its 8 rows of 8 Cr and 8 Cb samples. False (nothing sent) when the
// macroblock lies outside the picture.
bool DumpMacroblock(const DecodedPicture& picture, const DecoderState& state, int macroblock,
    const std::function<void(const char*)>& line);

} // namespace video
