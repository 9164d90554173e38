#pragma once

#include <cstdint>
#include <span>

namespace video {

class FrameIndex;
class IndexProgress;

// Builds a frame index by scanning an MPEG-1 video elementary stream for its start codes and
// reading the few header fields the index keeps; no picture is decoded. The hooks are called as
// the video parser calls them, so the index comes out the same as one built while decoding.
class IndexBuilder {
public:
    explicit IndexBuilder(FrameIndex& index)
        : index_(index)
    {
    }

    // Scans the whole stream, showing progress when given one. False when it was cancelled.
    bool Build(std::span<const std::uint8_t> stream, IndexProgress* progress);

private:
    FrameIndex& index_;
};

} // namespace video
