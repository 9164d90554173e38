#pragma once

#include "platform/Platform.h"

#include <cstdint>

namespace video {

// Opens a movie into a session handle: source, stream object, player. On any failure the handle
// is left as it was and everything made on the way is freed.
class MovieOpener {
public:
    explicit MovieOpener(platform::Platform& platform)
        : platform_(platform)
    {
    }

    // 0x400F0019 when the handle holds a stream already; the source's error; 0x800F010E when
    // the data is neither a system stream nor a bare video stream; the player's error.
    [[nodiscard]] std::int32_t Open(void* handle, const char* path, std::uint32_t startOffset, std::uint32_t options,
        const char* aggregatePath, std::int32_t indexSubfile);
    // Opens one clip of a clip list: as Open, from the start, with a player of private buffers only.
    [[nodiscard]] std::int32_t OpenClip(void* handle, const char* path, std::uint32_t options);
    // Frees stream and player and clears both fields; 0x800F001A when there was neither.
    static std::int32_t Close(void* handle);

private:
    [[nodiscard]] std::int32_t OpenStream(void* handle, const char* path, std::uint32_t startOffset,
        std::uint32_t options, bool localOnly, const char* aggregatePath = nullptr, std::int32_t indexSubfile = -1);

    platform::Platform& platform_;
};

} // namespace video
