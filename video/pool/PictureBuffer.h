#pragma once

#include <cstddef>
#include <cstdint>

namespace video {

// A view of one decoded picture's memory: a 6,664-byte header, then one picture of up to
// 352 x 240 in 4:2:0 sampling. The same layout lives in private and in shared memory, where other
// processes read it, so every field is read and written through its offset, one field at a time.
//
// Picture data: luminance rows of 352 bytes, R = ceil(height / 16) macroblock rows of 16 rows;
// then 8 x R chrominance rows of 352 bytes, Cb in bytes 0-175 and Cr in bytes 176-351 of each.
class PictureBuffer {
public:
    // The largest picture, in 16 x 16 macroblocks.
    static constexpr int kMaxWidth = 352;
    static constexpr int kMaxHeight = 240;
    static constexpr int kMacroblockColumns = kMaxWidth / 16;
    static constexpr int kMaxMacroblockRows = kMaxHeight / 16;
    static constexpr int kMacroblocks = kMacroblockColumns * kMaxMacroblockRows;
    // Rows are as long as the largest picture is wide, whatever the picture's width; a chroma
    // row holds Cb in its first half and Cr in its second.
    static constexpr std::size_t kRowBytes = kMaxWidth;
    static constexpr std::size_t kChromaHalf = kRowBytes / 2;
    static constexpr std::size_t kMacroblockRowBytes = 16 * kRowBytes;
    static constexpr std::size_t kChromaRowBytes = 8 * kRowBytes; // the chroma of one macroblock row
    static constexpr std::size_t kHeaderSize = 6664;
    static constexpr std::size_t kSize = kHeaderSize + kMaxMacroblockRows * (kMacroblockRowBytes + kChromaRowBytes);

    // Frame numbers with a meaning of their own.
    static constexpr std::int32_t kFree = -42;
    static constexpr std::int32_t kInvalidated = -44; // no longer reusable
    static constexpr std::int32_t kUnnumbered = -1; // taken but not numbered yet
    static constexpr std::int32_t kNoOwner = -1;
    // Owner mark of a buffer resting in the shared free ring.
    static constexpr std::uint32_t kInRingMark = 0xEDCBA987;

    // Flags.
    static constexpr std::uint16_t kQueued = 0x1; // in the display queue
    static constexpr std::uint16_t kComplete = 0x2; // completely decoded, reusable
    static constexpr std::uint16_t kNewestReference = 0x4;
    static constexpr std::uint16_t kPreviousReference = 0x8;
    static constexpr std::uint16_t kTimingExamined = 0x10;
    static constexpr std::uint16_t kOnScreen = 0x20;

    // Header offsets. Bytes 9-11 are reserved; the chroma address, once a 32-bit pointer at
    // 6644, is widened in place into the reserved bytes behind it.
    static constexpr std::size_t kFrameNumberOffset = 0;
    static constexpr std::size_t kOwnerOffset = 4;
    static constexpr std::size_t kCodingTypeOffset = 8;
    static constexpr std::size_t kFlagsOffset = 12;
    static constexpr std::size_t kSkippedCountOffset = 14;
    static constexpr std::size_t kDisplayTimeOffset = 16;
    static constexpr std::size_t kSkippedTypesLowOffset = 20;
    static constexpr std::size_t kSkippedTypesHighOffset = 24;
    static constexpr std::size_t kVideoTimeStampOffset = 28;
    static constexpr std::size_t kAudioTimeStampOffset = 32;
    // Five arrays of one 32-bit value per macroblock follow each other from kForwardXOffset.
    static constexpr std::size_t kVectorArrayBytes = 4 * kMacroblocks;
    static constexpr std::size_t kForwardXOffset = 36;
    static constexpr std::size_t kForwardYOffset = kForwardXOffset + kVectorArrayBytes;
    static constexpr std::size_t kBackwardXOffset = kForwardYOffset + kVectorArrayBytes;
    static constexpr std::size_t kBackwardYOffset = kBackwardXOffset + kVectorArrayBytes;
    static constexpr std::size_t kMacroblockTypeOffset = kBackwardYOffset + kVectorArrayBytes;
    static constexpr std::size_t kMark1Offset = kMacroblockTypeOffset + kVectorArrayBytes;
    static constexpr std::size_t kMark2Offset = kMark1Offset + 4;
    static constexpr std::size_t kChromaAddressOffset = kMark2Offset + 4;

    enum class VectorArray : std::size_t {
        ForwardX = kForwardXOffset,
        ForwardY = kForwardYOffset,
        BackwardX = kBackwardXOffset,
        BackwardY = kBackwardYOffset,
        MacroblockType = kMacroblockTypeOffset,
    };

    PictureBuffer() = default;
    explicit PictureBuffer(std::uint8_t* base)
        : base_(base)
    {
    }
    bool Valid() const { return base_ != nullptr; }
    std::uint8_t* Base() const { return base_; }
    bool operator==(const PictureBuffer& other) const { return base_ == other.base_; }

    // The macroblock rows a picture of `height` lines takes.
    static constexpr std::size_t MacroblockRows(int height) { return static_cast<std::size_t>((height + 15) / 16); }

    std::int32_t FrameNumber() const { return I32(kFrameNumberOffset); }
    void SetFrameNumber(std::int32_t value) { SetI32(kFrameNumberOffset, value); }
    std::int32_t Owner() const { return I32(kOwnerOffset); }
    void SetOwner(std::int32_t value) { SetI32(kOwnerOffset, value); }
    std::uint8_t CodingType() const { return base_[kCodingTypeOffset]; }
    void SetCodingType(std::uint8_t value) { base_[kCodingTypeOffset] = value; }
    std::uint16_t Flags() const;
    void SetFlags(std::uint16_t value);
    std::int16_t SkippedCount() const;
    void SetSkippedCount(std::int16_t value);
    std::int32_t DisplayTime() const { return I32(kDisplayTimeOffset); }
    void SetDisplayTime(std::int32_t value) { SetI32(kDisplayTimeOffset, value); }
    std::uint32_t SkippedTypesLow() const { return U32(kSkippedTypesLowOffset); }
    void SetSkippedTypesLow(std::uint32_t value) { SetU32(kSkippedTypesLowOffset, value); }
    std::uint32_t SkippedTypesHigh() const { return U32(kSkippedTypesHighOffset); }
    void SetSkippedTypesHigh(std::uint32_t value) { SetU32(kSkippedTypesHighOffset, value); }
    std::int32_t VideoTimeStamp() const { return I32(kVideoTimeStampOffset); }
    void SetVideoTimeStamp(std::int32_t value) { SetI32(kVideoTimeStampOffset, value); }
    std::int32_t AudioTimeStamp() const { return I32(kAudioTimeStampOffset); }
    void SetAudioTimeStamp(std::int32_t value) { SetI32(kAudioTimeStampOffset, value); }
    // Per-macroblock arrays; `macroblock` below kMacroblocks.
    std::int32_t Vector(VectorArray array, int macroblock) const;
    void SetVector(VectorArray array, int macroblock, std::int32_t value);
    std::uint32_t Mark1() const { return U32(kMark1Offset); }
    void SetMark1(std::uint32_t value) { SetU32(kMark1Offset, value); }
    std::uint32_t Mark2() const { return U32(kMark2Offset); }
    void SetMark2(std::uint32_t value) { SetU32(kMark2Offset, value); }
    // Valid only in the process that wrote it.
    std::uint8_t* ChromaAddress() const;
    void SetChromaAddress(std::uint8_t* address);

    std::uint8_t* Luminance() const { return base_ + kHeaderSize; }
    std::uint8_t* Chrominance(int height) const { return Luminance() + MacroblockRows(height) * kMacroblockRowBytes; }

private:
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    void SetI32(std::size_t offset, std::int32_t value) { SetU32(offset, static_cast<std::uint32_t>(value)); }
    std::uint32_t U32(std::size_t offset) const;
    void SetU32(std::size_t offset, std::uint32_t value);

    std::uint8_t* base_ = nullptr;
};

// Other processes share these buffers: their size and the places of the header's fields are fixed.
static_assert(PictureBuffer::kSize == 133'384);
static_assert(PictureBuffer::kChromaAddressOffset == 6'644);
// The chroma address, widened to 64 bits, still ends inside the header.
static_assert(PictureBuffer::kChromaAddressOffset + sizeof(std::uint64_t) <= PictureBuffer::kHeaderSize);

} // namespace video
