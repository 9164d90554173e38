#pragma once

#include <cstddef>
#include <cstdint>

namespace video {

class MovieSession;

// The caller's frame information record of MPSGetInfo, written field by field: u16 width at 0,
// u16 height at 2, u16 frame rate x 100 at 4, i32 frame count at 8, i32 frame number on screen
// at 12, u16 its coding type at 16, i32 bit rate (units of 400 bit/s) at 20, then the native
// pointers to its luminance plane at 24, its Cr samples at 32 and its Cb samples at 40. The three
// pointers were 32-bit once and are widened in place, so the record is 48 bytes.
class StreamInfo {
public:
    static constexpr std::size_t kSize = 48;

    static void Write(void* info, MovieSession& session, std::int32_t frameCount);
};

} // namespace video
