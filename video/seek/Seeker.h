#pragma once

#include "video/seek/ApproximateSeek.h"
#include "video/seek/ExactSeek.h"

#include <cstdint>

namespace video {

// A stream's seek: exact with a usable index, else approximate by byte position. The caller has
// paused the player and cleared the chopped bits.
class Seeker {
public:
    explicit Seeker(SeekSession& session)
        : session_(session)
        , exact_(session)
        , approximate_(session.ports, session.hooks, exact_)
    {
    }

    // A negative frame counts as 0. Answers the status of the seek taken (see ExactSeek::Run).
    [[nodiscard]] std::int32_t Seek(std::int32_t frame);
    // Whether an exact seek may be tried: an index, and exact seeking not switched off unless the
    // index is complete.
    bool ExactAllowed() const;
    ExactSeek& Exact() { return exact_; }

private:
    SeekSession& session_;
    ExactSeek exact_;
    ApproximateSeek approximate_;
};

} // namespace video
