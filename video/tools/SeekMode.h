#pragma once

#include "video/tools/DecodeLoop.h"

#include <cstdint>
#include <span>
#include <string>

namespace video {

// Seeks a bare video stream to picture `frame` exactly, with the frame index beside the movie
// (built while seeking when missing, and written back), and hands that one picture to `show`.
// Answers 0; 0x000F010F when the movie ends before the picture (nothing is shown; `last` is then
// the last picture's number); or the status that stopped the seek or the decoder.
std::int32_t DecodePictureAt(std::span<const std::uint8_t> stream, const std::string& moviePath, std::int32_t frame,
    bool mmx, const ShowPicture& show, std::int32_t& last);

} // namespace video
