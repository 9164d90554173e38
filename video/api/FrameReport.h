#pragma once

#include "video/player/PlayerPorts.h"

namespace video {

// The caller's frame report of MPSWork and MPPStep, at least 12 bytes, read and written field by
// field: i32 frame number at 0, u8 queue depth at 5, u8 coding type at 8, u8 best level at 9, u8
// current level at 10, u8 audio blocks at 11. Bytes 4, 6 and 7 are left alone.
class FrameReport {
public:
    static constexpr std::size_t kSize = 12;

    // The frame number and type the caller passes in (a null report reads as zeros).
    static WorkReport Read(const void* info);
    static void Write(void* info, const WorkReport& report);
};

} // namespace video
