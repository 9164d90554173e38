#pragma once

#include "video/pool/PicturePool.h"

#include <cstdint>
#include <memory>

namespace video {

// What a session holds of its player so far: the option word and the picture pool. The
// playback engine (MoviePlayer: decoding, the display queue and pacing) takes its place once its
// ports are connected to the decoder, the pool, the display and the audio output.
class SessionPlayer {
public:
    // `localOnly`: a clip list's player, with private buffers only. The pool's status on failure.
    [[nodiscard]] static std::int32_t Create(
        bool localOnly, const PicturePool::Services& services, std::unique_ptr<SessionPlayer>& out);

    std::uint32_t Options() const { return options_; }
    // option word = old AND NOT mask OR (mask AND values)
    void SetOptions(std::uint32_t mask, std::uint32_t values) { options_ = (options_ & ~mask) | (mask & values); }
    PicturePool& Pool() { return pool_; }

private:
    std::uint32_t options_ = 0;
    PicturePool pool_;
};

} // namespace video
