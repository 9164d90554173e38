#include "video/session/DemuxVideoInput.h"

#include "video/api/Status.h"
#include "video/demux/Demux.h"
#include "video/stream/MpegStream.h"

namespace video {

std::size_t DemuxVideoInput::Fetch(BitReader& reader, std::uint32_t& offset)
{
    const PayloadDescriptor* run = nullptr;
    if (Demux::FetchVideo(stream_, &run) != status::kSuccess || !run || !run->start || run->length == 0)
        return 0;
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
