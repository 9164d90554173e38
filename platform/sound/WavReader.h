#pragma once

#include "platform/sound/PcmFormat.h"

#include <cstdint>
#include <functional>
#include <span>

namespace platform {

// Where the samples of a wave file are and what they are.
struct WavInfo {
    PcmFormat format;
    std::uint32_t dataOffset = 0; // from the start of the file
    std::uint32_t dataBytes = 0; // a whole number of frames, all inside the file
};

enum class WavStatus : std::uint8_t {
    Ok,
    ReadError, // the byte source failed
    NotRiff, // no "RIFF" at the start
    NotWave, // a RIFF file of another form than "WAVE"
    NoFormat, // no format chunk before the data chunk
    BadFormat, // the format is not PCM the device can play, or its chunk is short
    NoData, // no data chunk
    EmptyData, // the data chunk holds no whole frame
    DataPastEnd, // the data chunk claims more bytes than the file holds
};

// Reads the header of a RIFF WAVE file: walks its chunks (skipping any it does not know, with the
// pad byte after an odd-sized one) to the format chunk and then to the data chunk, and checks the
// format and the data size against the file. The canonical 44-byte header is one case of this.
class WavReader {
public:
    // Fills `out` from `offset` of the file; false when not all of it can be read.
    using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

    [[nodiscard]] static WavStatus Parse(std::uint64_t fileSize, const ReadAt& read, WavInfo& info);
    // The same for a file held in memory.
    [[nodiscard]] static WavStatus Parse(std::span<const std::uint8_t> file, WavInfo& info);

    // A short English description of a status, for error messages.
    static const char* Describe(WavStatus status);
};

} // namespace platform
