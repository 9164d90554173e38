#pragma once

#include "video/player/PlayerPicture.h"
#include "video/pool/PictureBuffer.h"
#include "video/pool/ZeroedStorage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace video {

// One picture buffer: a header area followed by the planes. The luminance plane starts kDataAt
// bytes in, with a fixed stride of 352 whatever the width; the chroma rows follow the luminance
// rows, each 352 bytes with Cb in its first 176 bytes and Cr in its last 176. The header fields the
// player reads and writes (number, type, flags, time stamps, display time) are the PlayerPicture
// part; the flags share their values.
struct DecodedPicture : PlayerPicture {
    // The layout is the pool's picture buffer's.
    static constexpr std::size_t kBytes = PictureBuffer::kSize;
    static constexpr std::size_t kDataAt = PictureBuffer::kHeaderSize;
    static constexpr std::size_t kStride = PictureBuffer::kRowBytes;
    static constexpr std::size_t kChromaHalf = PictureBuffer::kChromaHalf;
    static constexpr std::size_t kMacroblockRowBytes = PictureBuffer::kMacroblockRowBytes;
    static constexpr std::size_t kChromaRowBytes = PictureBuffer::kChromaRowBytes;
    static constexpr int kMaxMacroblocks = PictureBuffer::kMacroblocks;

    // Macroblock type flags of the per-macroblock type array.
    static constexpr std::int32_t kMbBackward = 0x01;
    static constexpr std::int32_t kMbForward = 0x02;
    static constexpr std::int32_t kMbIntra = 0x04;
    static constexpr std::int32_t kMbPattern = 0x08;
    static constexpr std::int32_t kMbQuant = 0x10;
    static constexpr std::int32_t kMbSkipped = 0x20;

    // A picture with a buffer of its own, zero at first.
    DecodedPicture()
        : owned_(MakeZeroedStorage<std::uint8_t>(kBytes))
        , data_(owned_.get())
    {
    }
    // A picture in a buffer that the caller owns, at least kBytes long (a pool buffer, whose
    // header area the picture's own fields stand in for).
    explicit DecodedPicture(std::uint8_t* buffer)
        : data_(buffer)
    {
    }

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }

    std::size_t chromaBase = 0; // offset of the first chroma row

    // Per macroblock address: vectors in half pixels after full-pel doubling, and type flags.
    std::array<std::int32_t, kMaxMacroblocks> forwardX {};
    std::array<std::int32_t, kMaxMacroblocks> forwardY {};
    std::array<std::int32_t, kMaxMacroblocks> backwardX {};
    std::array<std::int32_t, kMaxMacroblocks> backwardY {};
    std::array<std::int32_t, kMaxMacroblocks> types {};

private:
    ZeroedStorage<std::uint8_t> owned_;
    std::uint8_t* data_;
};

// A picture of the largest size fits its buffer: the luminance rows and then the chroma rows.
static_assert(DecodedPicture::kDataAt
        + PictureBuffer::MacroblockRows(PictureBuffer::kMaxHeight)
            * (DecodedPicture::kMacroblockRowBytes + DecodedPicture::kChromaRowBytes)
    <= DecodedPicture::kBytes);
// The player's flags are the buffer header's.
static_assert(PlayerPicture::kQueued == PictureBuffer::kQueued && PlayerPicture::kComplete == PictureBuffer::kComplete
    && PlayerPicture::kNewestReference == PictureBuffer::kNewestReference
    && PlayerPicture::kPreviousReference == PictureBuffer::kPreviousReference
    && PlayerPicture::kExamined == PictureBuffer::kTimingExamined
    && PlayerPicture::kOnScreen == PictureBuffer::kOnScreen);

} // namespace video
