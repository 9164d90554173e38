#pragma once

#include "video/seek/ClipList.h"

#include <cstdint>
#include <memory>

namespace platform {
struct Platform;
}

namespace video {

// A clip list's stream with no source and no player, holding the list: what MPSOpenVirtual
// stores. 0x800F0013 when memory runs out.
[[nodiscard]] std::int32_t OpenClipList(void* handle, const ClipEntry* clips, int count, std::uint32_t options);

// Enters clip `clip` of the handle's clip list: the clip before it (its player, source and index,
// written when changed) goes, and the clip's movie is opened with the option word in force. When
// it cannot be opened the stream keeps the list with no source and no player, and the open's
// status is answered.
[[nodiscard]] std::int32_t SetCurrentRange(platform::Platform& platform, void* handle, int clip);

} // namespace video
