#pragma once

#include <cstdint>

namespace video {

class ExactSeek;
struct SeekSession;
struct WorkReport;

// Backward play, one picture a call: rebuilds the picture before the next frame number from the
// complete index, from pictures still held where it can, and leaves it as the previous reference.
class StepBack {
public:
    StepBack(SeekSession& session, ExactSeek& exact)
        : session_(session)
        , exact_(exact)
    {
    }

    // `next` is the player's next frame number; it moves back by one unless the step fails.
    // Answers 0x000F0110 with the picture rebuilt, 0x000F0111 for a picture the drop options
    // skip (report: its number and type 3), 0x400F0012 at frame 0, 0x800F0108 without a complete
    // index or with exact seeking off, 0x800F0010 for an unknown type, or the decoder's error.
    std::uint32_t Run(std::int32_t& next, WorkReport* report);

private:
    SeekSession& session_;
    ExactSeek& exact_;
};

} // namespace video
