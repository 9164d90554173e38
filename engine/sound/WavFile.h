#pragma once

#include "engine/core/File.h"
#include "platform/sound/PcmFormat.h"

#include <cstdint>
#include <memory>

namespace engine {

// An open wave file of the audio folder, positioned in its sample data. The header is read by
// walking the RIFF chunks, so a file with extra chunks or an empty data chunk is handled (an empty
// one is refused) instead of being read at fixed offsets.
class WavFile {
public:
    // Opens folder + name and reads its header; null when the file cannot be opened or is not a
    // playable PCM wave file, with the reason in `error`. The file is left at its data start.
    static std::unique_ptr<WavFile> Open(const std::string& folder, const std::string& name, ErrorCode& error);

    const platform::PcmFormat& Format() const { return format_; }
    std::uint32_t DataBytes() const { return dataBytes_; }

    // Moves to `offset` bytes into the sample data; false on a file error.
    bool SeekData(std::uint32_t offset);
    // Reads exactly `count` bytes of sample data (the caller keeps within the data); false on a
    // file error or a short read.
    bool Read(void* buffer, std::uint32_t count);

private:
    WavFile() = default;

    File file_;
    platform::PcmFormat format_;
    std::uint32_t dataOffset_ = 0;
    std::uint32_t dataBytes_ = 0;
};

} // namespace engine
