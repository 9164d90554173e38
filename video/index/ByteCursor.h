#pragma once

#include "platform/bytes/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace video {

// Reads little-endian fields one at a time from a byte span. A read past the end sets a sticky
// failure flag and answers 0, so a caller checks Failed() once per record.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    std::uint8_t U8()
    {
        if (!Has(1))
            return 0;
        return bytes_[at_++];
    }
    std::uint16_t U16()
    {
        if (!Has(2))
            return 0;
        const std::uint16_t value = platform::LoadLE16(&bytes_[at_]);
        at_ += 2;
        return value;
    }
    std::uint32_t U32()
    {
        if (!Has(4))
            return 0;
        const std::uint32_t value = platform::LoadLE32(&bytes_[at_]);
        at_ += 4;
        return value;
    }
    // The next `count` bytes, or an empty span (and the failure flag) when fewer remain.
    std::span<const std::uint8_t> Bytes(std::size_t count)
    {
        if (!Has(count))
            return {};
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }

    std::size_t Remaining() const { return bytes_.size() - at_; }
    bool Failed() const { return failed_; }

private:
    bool Has(std::size_t count)
    {
        if (failed_ || Remaining() < count) {
            failed_ = true;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace video
