#pragma once

#include <cstddef>

namespace video {

class MoviePlayer;
class MovieSession;
class MpegStream;

// The caller's session block: at least 64 bytes, zeroed before the first call and kept in place
// until MPSClose has returned. The library uses two fields and leaves every other byte alone:
//   bytes 8-15   the stream object (null while no movie is open)
//   bytes 24-31  the player object, a MovieSession (null while no player exists)
// Each held a 32-bit pointer at offsets 8 and 24 once; they are widened in place to native
// pointers, and every other offset is kept.
class SessionHandle {
public:
    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kStreamOffset = 8;
    static constexpr std::size_t kPlayerOffset = 24;

    // Null for a null handle.
    static MpegStream* Stream(const void* handle);
    static MovieSession* Session(const void* handle);
    // The session's player; null without a session.
    static MoviePlayer* Player(const void* handle);
    static void SetStream(void* handle, MpegStream* stream);
    static void SetSession(void* handle, MovieSession* session);
};

} // namespace video
