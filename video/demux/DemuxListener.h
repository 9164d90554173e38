#pragma once

#include <cstdint>
#include <span>

namespace video {

// What the demultiplexer hands on besides the video: audio payloads to the audio decoder, and a
// chance to show a due frame between packets, so pictures stay on time while the decoder waits.
class DemuxListener {
public:
    virtual ~DemuxListener() = default;
    // A piece of audio stream 0's payload, read in place; a packet that crosses a refill comes in
    // several pieces with the same time stamp (0 when the packet had none).
    virtual void FeedAudio(std::span<const std::uint8_t> payload, std::uint32_t timeStamp) = 0;
    virtual void AttemptToDisplay() = 0;
};

} // namespace video
