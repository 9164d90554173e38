#pragma once

#include "platform/bytes/LittleEndian.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace video {

// Appends little-endian fields to a byte vector; the mirror of ByteCursor.
class ByteSink {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value) { platform::AppendLE16(bytes_, value); }
    void U32(std::uint32_t value) { platform::AppendLE32(bytes_, value); }
    void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace video
