#pragma once

#include "video/decoder/DecoderPorts.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/session/DemuxVideoInput.h"
#include "video/stream/MpegStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace video {

// The kind of a movie file by its first start code, judged as the library does when it opens a
// movie; nothing when the file cannot be opened.
std::optional<MpegStream::Kind> MovieKind(const std::string& path);

// The decoder's input for a movie file, chosen by its first start code: a system stream is read
// through the demultiplexer, bare video from memory.
class MovieInput {
public:
    enum class Opened { Ok, CannotOpen, NotMpeg };

    // `bytes` is the whole file, already read. NotMpeg when the file holds neither a system stream
    // nor bare video.
    [[nodiscard]] Opened Open(const std::string& path, std::vector<std::uint8_t> bytes);

    bool IsSystem() const { return stream_ != nullptr; }
    // Valid after a successful Open.
    StreamInput& Input();

private:
    std::vector<std::uint8_t> bytes_;
    std::optional<MemoryStreamInput> memory_;
    std::unique_ptr<MpegStream> stream_;
    std::optional<DemuxVideoInput> demux_;
};

} // namespace video
