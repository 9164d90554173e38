#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace video {

// One picture buffer: a header area followed by the planes. The luminance plane starts kDataAt
// bytes in, with a fixed stride of 352 whatever the width; the chroma rows follow the luminance
// rows, each 352 bytes with Cb in its first 176 bytes and Cr in its last 176.
struct DecodedPicture {
    static constexpr std::size_t kBytes = 133'384;
    static constexpr std::size_t kDataAt = 6'664;
    static constexpr std::size_t kStride = 352;
    static constexpr std::size_t kChromaHalf = 176;
    static constexpr std::size_t kMacroblockRowBytes = 16 * kStride;
    static constexpr std::size_t kChromaRowBytes = 8 * kStride;
    static constexpr int kMaxMacroblocks = 330;

    // Flags; 1 and 0x20 are set by the display side.
    static constexpr std::uint32_t kQueued = 0x01;
    static constexpr std::uint32_t kComplete = 0x02;
    static constexpr std::uint32_t kNewestReference = 0x04;
    static constexpr std::uint32_t kPreviousReference = 0x08;
    static constexpr std::uint32_t kOnScreen = 0x20;

    // Macroblock type flags of the per-macroblock type array.
    static constexpr std::int32_t kMbBackward = 0x01;
    static constexpr std::int32_t kMbForward = 0x02;
    static constexpr std::int32_t kMbIntra = 0x04;
    static constexpr std::int32_t kMbPattern = 0x08;
    static constexpr std::int32_t kMbQuant = 0x10;
    static constexpr std::int32_t kMbSkipped = 0x20;

    DecodedPicture()
        : bytes(std::make_unique<std::uint8_t[]>(kBytes))
    {
    }

    std::uint8_t* Data() { return bytes.get(); }
    const std::uint8_t* Data() const { return bytes.get(); }

    std::int32_t frameNumber = -1; // display number; -1 = not to be shown
    std::int32_t codingType = 0;
    std::uint32_t flags = 0;
    std::uint32_t videoPts = 0;
    std::uint32_t audioPts = 0;
    std::size_t chromaBase = 0; // offset of the first chroma row

    // Per macroblock address: vectors in half pixels after full-pel doubling, and type flags.
    std::array<std::int32_t, kMaxMacroblocks> forwardX {};
    std::array<std::int32_t, kMaxMacroblocks> forwardY {};
    std::array<std::int32_t, kMaxMacroblocks> backwardX {};
    std::array<std::int32_t, kMaxMacroblocks> backwardY {};
    std::array<std::int32_t, kMaxMacroblocks> types {};

    std::unique_ptr<std::uint8_t[]> bytes;
};

} // namespace video
