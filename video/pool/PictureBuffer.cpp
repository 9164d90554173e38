/*
 * Gives typed access to a picture buffer's header fields, which lie at fixed byte offsets from
 * base_. Reads and writes go through LoadNative and StoreNative, so no field needs to be aligned,
 * and nothing is cached here: each getter reads the memory afresh.
 */
#include "video/pool/PictureBuffer.h"

#include "video/pool/NativeField.h"

namespace video {

std::uint32_t PictureBuffer::U32(std::size_t offset) const
{
    return LoadNative<std::uint32_t>(base_, offset);
}

void PictureBuffer::SetU32(std::size_t offset, std::uint32_t value)
{
    StoreNative(base_, offset, value);
}

std::uint16_t PictureBuffer::Flags() const
{
    return LoadNative<std::uint16_t>(base_, kFlagsOffset);
}

void PictureBuffer::SetFlags(std::uint16_t value)
{
    StoreNative(base_, kFlagsOffset, value);
}

std::int16_t PictureBuffer::SkippedCount() const
{
    return LoadNative<std::int16_t>(base_, kSkippedCountOffset);
}

void PictureBuffer::SetSkippedCount(std::int16_t value)
{
    StoreNative(base_, kSkippedCountOffset, value);
}

std::int32_t PictureBuffer::Vector(VectorArray array, int macroblock) const
{
    // The array's enum value is its byte offset and each entry takes 4 bytes, so macroblock 5 lies
    // 20 bytes in. An index out of range reads as 0, and SetVector ignores it, which keeps both
    // inside the array.
    if (macroblock < 0 || macroblock >= kMacroblocks)
        return 0;
    return I32(static_cast<std::size_t>(array) + static_cast<std::size_t>(macroblock) * 4);
}

void PictureBuffer::SetVector(VectorArray array, int macroblock, std::int32_t value)
{
    if (macroblock >= 0 && macroblock < kMacroblocks)
        SetI32(static_cast<std::size_t>(array) + static_cast<std::size_t>(macroblock) * 4, value);
}

std::uint8_t* PictureBuffer::ChromaAddress() const
{
    return LoadNative<std::uint8_t*>(base_, kChromaAddressOffset);
}

void PictureBuffer::SetChromaAddress(std::uint8_t* address)
{
    StoreNative(base_, kChromaAddressOffset, address);
}

// The stored address is as wide as the build's pointers, so this makes sure that it still ends
// within the header.
static_assert(PictureBuffer::kChromaAddressOffset + sizeof(void*) <= PictureBuffer::kHeaderSize);
// The header and 15 macroblock rows, taken one and a half times, must fill the buffer exactly;
// changing one of these constants means adjusting the others.
static_assert(PictureBuffer::kHeaderSize + 15 * PictureBuffer::kMacroblockRowBytes * 3 / 2 == PictureBuffer::kSize);

} // namespace video
