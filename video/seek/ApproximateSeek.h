#pragma once

#include <cstdint>

namespace video {

class ExactSeek;
class IndexHooks;
class SeekPorts;

// Seeking without an index: jumps to the byte position in proportion to the frame, then decodes
// silently until the pictures after an anchor are whole again (an I picture that follows another
// anchor decoded since the jump).
class ApproximateSeek {
public:
    ApproximateSeek(SeekPorts& ports, IndexHooks& hooks, ExactSeek& exact)
        : ports_(ports)
        , hooks_(hooks)
        , exact_(exact)
    {
    }

    // Answers 0, or the status of the step that failed.
    [[nodiscard]] std::int32_t Run(std::int32_t target);

private:
    SeekPorts& ports_;
    IndexHooks& hooks_;
    ExactSeek& exact_;
};

} // namespace video
