#pragma once

#include "video/seek/ClipMap.h"

#include <cstdint>

namespace video {

// What a clip list's stream carries from clip to clip: the caller's list, the clip entered (-1
// before the first) and the option word given at the open.
struct ClipList {
    ClipMap map;
    int current = -1;
    std::uint32_t options = 0;
};

} // namespace video
