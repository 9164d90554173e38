#pragma once

#include <cstdint>

namespace video {

// One entry of a caller's clip list (the caller owns the array and keeps it for the session):
// the clip's path (a file or an address, as for an open), the first virtual frame number of the
// clip, and the first real frame number of the clip in its file.
struct ClipEntry {
    const char* path;
    std::int32_t firstVirtual;
    std::int32_t firstReal;
};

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
