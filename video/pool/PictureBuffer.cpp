#include "video/pool/PictureBuffer.h"

#include <cstring>

namespace video {

// Fields are kept in the machine's own byte order: the memory is only ever shared between
// processes on the same machine.

std::uint32_t PictureBuffer::U32(std::size_t offset) const
{
    std::uint32_t value = 0;
    std::memcpy(&value, base_ + offset, sizeof value);
    return value;
}

void PictureBuffer::SetU32(std::size_t offset, std::uint32_t value)
{
    std::memcpy(base_ + offset, &value, sizeof value);
}

std::uint16_t PictureBuffer::Flags() const
{
    std::uint16_t value = 0;
    std::memcpy(&value, base_ + kFlagsOffset, sizeof value);
    return value;
}

void PictureBuffer::SetFlags(std::uint16_t value)
{
    std::memcpy(base_ + kFlagsOffset, &value, sizeof value);
}

std::int16_t PictureBuffer::SkippedCount() const
{
    std::int16_t value = 0;
    std::memcpy(&value, base_ + kSkippedCountOffset, sizeof value);
    return value;
}

void PictureBuffer::SetSkippedCount(std::int16_t value)
{
    std::memcpy(base_ + kSkippedCountOffset, &value, sizeof value);
}

std::int32_t PictureBuffer::Vector(VectorArray array, int macroblock) const
{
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
    std::uint8_t* address = nullptr;
    std::memcpy(&address, base_ + kChromaAddressOffset, sizeof address);
    return address;
}

void PictureBuffer::SetChromaAddress(std::uint8_t* address)
{
    std::memcpy(base_ + kChromaAddressOffset, &address, sizeof address);
}

static_assert(PictureBuffer::kChromaAddressOffset + sizeof(void*) <= PictureBuffer::kHeaderSize);
static_assert(PictureBuffer::kHeaderSize + 15 * PictureBuffer::kMacroblockRowBytes * 3 / 2 == PictureBuffer::kSize);

} // namespace video
