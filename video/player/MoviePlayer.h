#pragma once

#include "video/pool/PicturePool.h"

#include <cstdint>
#include <memory>

namespace video {

// The per-session player. So far it owns the option word and the picture pool; decoding,
// the display queue and pacing join it as the playback parts land.
class MoviePlayer {
public:
    // `localOnly`: a clip list's player, with private buffers only. The pool's status on failure.
    [[nodiscard]] static std::int32_t Create(
        bool localOnly, const PicturePool::Services& services, std::unique_ptr<MoviePlayer>& out);

    std::uint32_t Options() const { return options_; }
    // option word = old AND NOT mask OR (mask AND values)
    void SetOptions(std::uint32_t mask, std::uint32_t values) { options_ = (options_ & ~mask) | (mask & values); }
    PicturePool& Pool() { return pool_; }

private:
    std::uint32_t options_ = 0;
    PicturePool pool_;
};

} // namespace video
