#pragma once

#include "video/stream/InputSource.h"

namespace video {

// A source with no bytes: the stream of a clip list before a clip is entered, or after a clip
// could not be opened.
class EmptySource final : public InputSource {
public:
    std::int32_t Open(const std::string&, std::uint32_t) override { return 0; }
    std::int64_t Read(std::uint8_t*, std::size_t) override { return 0; }
    std::int64_t Seek(std::int64_t, int) override { return 0; }
    std::uint32_t Size() override { return 0; }
    std::int32_t Close(std::uint32_t) override { return 0; }
    std::size_t BlockSize() const override { return 2048; }
};

} // namespace video
