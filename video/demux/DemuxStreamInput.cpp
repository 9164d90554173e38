#include "video/demux/DemuxStreamInput.h"

#include "video/api/Status.h"
#include "video/demux/Demux.h"
#include "video/stream/MpegStream.h"

namespace video {

std::size_t DemuxStreamInput::Fetch(BitReader& reader, std::uint32_t& offset)
{
    const PayloadDescriptor* run = nullptr;
    if (dry_ || Demux::FetchVideo(stream_, &run) != status::kSuccess || !run || run->length == 0)
        return 0;
    // The end code written behind the last source bytes: the source has nothing more.
    dry_ = run->start == stream_.sourceEnd && stream_.dataEnd != stream_.sourceEnd;
    reader.SetCurrent(run->start);
    offset = static_cast<std::uint32_t>(run->sourcePosition);
    return run->length;
}

} // namespace video
