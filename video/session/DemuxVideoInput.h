#pragma once

#include "video/decoder/DecoderPorts.h"
#include "video/decoder/DecoderState.h"

#include <cstdint>

namespace video {

class MpegStream;

// The decoder's input from an open movie: the video runs the demultiplexer finds in the stream's
// read buffer, each with the time stamps of its packet. Once the source is exhausted the end code
// is handed over one last time, and then no more data comes.
class DemuxVideoInput final : public StreamInput {
public:
    explicit DemuxVideoInput(MpegStream& stream)
        : stream_(stream)
    {
    }

    // The decoder state that takes the packets' time stamps; set before the first fetch.
    void SetState(DecoderState* state) { state_ = state; }

    std::size_t Fetch(BitReader& reader, std::uint32_t& offset) override;
    // The stream was repositioned (a seek): data comes again until its end is handed over anew.
    void Reposition() { dry_ = false; }

private:
    MpegStream& stream_;
    DecoderState* state_ = nullptr;
    std::uint32_t lastVideoStamp_ = 0;
    bool dry_ = false; // the source's end has been handed over
};

} // namespace video
