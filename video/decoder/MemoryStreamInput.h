#pragma once

#include "video/decoder/DecoderPorts.h"

#include <cstdint>
#include <span>

namespace video {

// A bare video stream held in memory, handed to the decoder in chunks of a fixed size.
class MemoryStreamInput final : public StreamInput {
public:
    static constexpr std::size_t kDefaultChunk = 4096;

    explicit MemoryStreamInput(std::span<const std::uint8_t> bytes, std::size_t chunk = kDefaultChunk)
        : bytes_(bytes)
        , chunk_(chunk > 0 ? chunk : kDefaultChunk)
    {
    }

    std::size_t Fetch(BitReader& reader, std::uint32_t& offset) override;
    void Rewind() { position_ = 0; }
    // The next chunk starts at `position` (at most the end).
    void Seek(std::size_t position) { position_ = position < bytes_.size() ? position : bytes_.size(); }
    std::size_t Position() const { return position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t chunk_;
    std::size_t position_ = 0;
};

} // namespace video
