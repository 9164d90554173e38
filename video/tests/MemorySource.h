#pragma once

#include "video/stream/InputSource.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace testing_support {

// A source over bytes in memory with a chosen block size, so tests can make refills happen
// where they want them. Counts its reads.
class MemorySource final : public video::InputSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size, std::size_t block)
        : data_(data)
        , size_(size)
        , block_(block)
    {
    }
    std::int32_t Open(const std::string&, std::uint32_t) override { return 0; }
    std::int64_t Read(std::uint8_t* buffer, std::size_t count) override
    {
        ++reads;
        lastRequest = count;
        const std::size_t n = std::min(count, size_ - std::min(position_, size_));
        if (n > 0)
            std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return static_cast<std::int64_t>(n);
    }
    std::int64_t Seek(std::int64_t offset, int origin) override
    {
        const std::int64_t base = origin == 1 ? static_cast<std::int64_t>(position_)
            : origin == 2                     ? static_cast<std::int64_t>(size_)
                                              : 0;
        position_ = static_cast<std::size_t>(std::max<std::int64_t>(base + offset, 0));
        return static_cast<std::int64_t>(position_);
    }
    // Leaves the position at the end, as a file source does.
    std::uint32_t Size() override
    {
        position_ = size_;
        return static_cast<std::uint32_t>(size_);
    }
    std::int32_t Close(std::uint32_t) override { return 0; }
    std::size_t BlockSize() const override { return block_; }

    int reads = 0;
    std::size_t lastRequest = 0;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t block_;
    std::size_t position_ = 0;
};

} // namespace testing_support
