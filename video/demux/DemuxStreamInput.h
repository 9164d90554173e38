#pragma once

#include "video/decoder/DecoderPorts.h"

namespace video {

class MpegStream;

// The decoder's input from a movie stream: each chunk is the next run of video bytes that the
// demultiplexer finds, read in place in the stream's buffer. Once the source is exhausted the
// demultiplexer's end code is handed over one last time, and then no more data comes.
class DemuxStreamInput final : public StreamInput {
public:
    explicit DemuxStreamInput(MpegStream& stream)
        : stream_(stream)
    {
    }

    std::size_t Fetch(BitReader& reader, std::uint32_t& offset) override;

private:
    MpegStream& stream_;
    bool dry_ = false;
};

} // namespace video
