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

// The decoder's input for a movie file, chosen by its first bytes: a system stream (it begins
// with a pack start code) is read through the demultiplexer, anything else as a bare video stream.
class MovieInput {
public:
    // `bytes` is the whole file, already read. False when a system stream cannot be opened.
    [[nodiscard]] bool Open(const std::string& path, std::vector<std::uint8_t> bytes);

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
