/*
 * Opens a movie file, finds out its kind and sets up the matching decoder input, a demultiplexer
 * or a memory reader.
 */
#include "video/tools/MovieInput.h"

#include "video/api/Status.h"
#include "video/stream/FileSource.h"

namespace video {

namespace {

std::unique_ptr<MpegStream> OpenStream(const std::string& path)
{
    auto source = std::make_unique<FileSource>();
    std::unique_ptr<MpegStream> stream;
    // The source is handed over only once it has opened, as the right side is skipped when Open
    // fails.
    if (source->Open(path, 0) < 0 || MpegStream::Create(std::move(source), 0, stream) != status::kSuccess)
        return nullptr;
    return stream;
}

} // namespace

std::optional<MpegStream::Kind> MovieKind(const std::string& path)
{
    const std::unique_ptr<MpegStream> stream = OpenStream(path);
    if (!stream)
        return std::nullopt;
    return stream->GetKind();
}

MovieInput::Opened MovieInput::Open(const std::string& path, std::vector<std::uint8_t> bytes)
{
    stream_ = OpenStream(path);
    if (!stream_)
        return Opened::CannotOpen;
    switch (stream_->GetKind()) {
    case MpegStream::Kind::System:
        demux_.emplace(*stream_);
        return Opened::Ok;
    case MpegStream::Kind::BareVideo:
        // Dropping the stream makes IsSystem() answer false for bare video.
        stream_.reset();
        // The bytes move into the member first, so that the memory input is built over storage
        // this object owns.
        bytes_ = std::move(bytes);
        memory_.emplace(bytes_);
        return Opened::Ok;
    case MpegStream::Kind::Unrecognised:
        break;
    }
    stream_.reset();
    return Opened::NotMpeg;
}

StreamInput& MovieInput::Input()
{
    // Only a system stream fills demux_, so its presence decides the choice.
    if (demux_)
        return *demux_;
    return *memory_;
}

} // namespace video
