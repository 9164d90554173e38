#pragma once

#include "video/api/Quilst32.h"

#include <cstdint>

namespace video {

// A caller's clip list entry (see the public header).
using ClipEntry = QstClipEntry;

// Maps a clip list's virtual frame numbers, consecutive over all clips, to clips and real frame
// numbers and back. Clip 0 maps one to one; clip i > 0 maps real = virtual + first real - first
// virtual.
class ClipMap {
public:
    // `clips` must hold `count` entries and outlive the map.
    ClipMap(const ClipEntry* clips, int count)
        : clips_(clips)
        , count_(clips && count > 0 ? count : 0)
    {
    }

    int Count() const { return count_; }
    const ClipEntry& Clip(int n) const { return clips_[n]; }
    // The last clip whose first virtual frame is not above the frame; clip 0 when none is.
    int ClipFor(std::int32_t virtualFrame) const;
    std::int32_t RealFrame(int clip, std::int32_t virtualFrame) const;
    std::int32_t VirtualFrame(int clip, std::int32_t realFrame) const;

private:
    const ClipEntry* clips_;
    int count_;
};

} // namespace video
