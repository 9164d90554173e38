#include "video/session/DemuxVideoInput.h"

#include "video/api/Status.h"
#include "video/demux/Demux.h"
#include "video/stream/MpegStream.h"

namespace video {

std::size_t DemuxVideoInput::Fetch(BitReader& reader, std::uint32_t& offset)
{
    const PayloadDescriptor* run = nullptr;
    if (dry_ || Demux::FetchVideo(stream_, &run) != status::kSuccess || !run || !run->start || run->length == 0)
        return 0;
    // The end code written behind the last source bytes goes over once; the demultiplexer would
    // write it again at every later fetch, and a decoder that passes over end codes would never
    // see the input run dry.
    dry_ = run->start == stream_.sourceEnd && stream_.dataEnd != stream_.sourceEnd;
    reader.SetCurrent(run->start);
    offset = static_cast<std::uint32_t>(run->sourcePosition);
    if (state_) {
        // A packet that crosses a refill comes in several runs with the same stamp; it belongs to
        // the first picture that starts in the packet only.
        if (run->videoTimeStamp != 0 && run->videoTimeStamp != lastVideoStamp_)
            state_->packetVideoPts = run->videoTimeStamp;
        lastVideoStamp_ = run->videoTimeStamp;
        state_->packetAudioPts = run->audioTimeStamp;
    }
    return run->length;
}

} // namespace video
