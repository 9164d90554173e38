#include "video/tools/MovieInput.h"

#include "video/api/Status.h"
#include "video/stream/FileSource.h"
#include "video/tools/DecodeLoop.h"

namespace video {

bool MovieInput::Open(const std::string& path, std::vector<std::uint8_t> bytes)
{
    if (!IsSystemStream(bytes)) {
        bytes_ = std::move(bytes);
        memory_.emplace(bytes_);
        return true;
    }
    auto source = std::make_unique<FileSource>();
    if (source->Open(path, 0) < 0)
        return false;
    if (MpegStream::Create(std::move(source), 0, stream_) != status::kSuccess
        || stream_->GetKind() != MpegStream::Kind::System) {
        stream_.reset();
        return false;
    }
    demux_.emplace(*stream_);
    return true;
}

StreamInput& MovieInput::Input()
{
    if (demux_)
        return *demux_;
    return *memory_;
}

} // namespace video
