#pragma once

#include "platform/sound/PcmFormat.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace platform {

// Writes a PCM wave file with the canonical 44-byte header (RIFF, a 16-byte format chunk, then
// the data chunk). The sizes in the header are brought up to date after every Append, so that the
// file is complete whenever the program stops.
class WavWriter {
public:
    static constexpr std::size_t kHeaderBytes = 44;

    // The canonical header of a file holding `dataBytes` bytes of samples.
    static std::array<std::uint8_t, kHeaderBytes> Header(const PcmFormat& format, std::uint32_t dataBytes);

    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or truncates) the file at a native path; false when it cannot be written.
    [[nodiscard]] bool Open(const std::string& path, const PcmFormat& format);
    // Adds samples; false when the write fails or the file would pass the format's 4 GB limit
    // (nothing of this block is written then).
    bool Append(std::span<const std::uint8_t> samples);
    // Closes; false when a write failed at any time.
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    const PcmFormat& Format() const { return format_; }
    std::uint32_t DataBytes() const { return dataBytes_; }

private:
    std::FILE* file_ = nullptr;
    PcmFormat format_;
    std::uint32_t dataBytes_ = 0;
    bool ok_ = true;
};

} // namespace platform
