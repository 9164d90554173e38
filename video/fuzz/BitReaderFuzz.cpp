// Reads fields of arbitrary widths from arbitrary chunks: the reader must never read outside the
// bytes it was handed, and a dry source must read as end codes.

#include "video/bitstream/BitReader.h"

#include <cstdlib>

namespace {

struct Chunks {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;

    static std::size_t Refill(video::BitReader& reader, void* user)
    {
        auto* self = static_cast<Chunks*>(user);
        if (self->position >= self->size)
            return 0;
        const std::size_t length = 1 + self->data[self->position] % 7;
        const std::size_t taken = length < self->size - self->position ? length : self->size - self->position;
        reader.SetCurrent(self->data + self->position);
        self->position += taken;
        return taken;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t half = size / 2;
    Chunks chunks { data + half, size - half };
    video::BitReader reader;
    reader.SetRefill(&Chunks::Refill, &chunks);
    reader.Reset();
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < half; ++i) {
        const int width = 1 + data[i] % 24;
        switch (data[i] >> 6) {
        case 0:
            sum += reader.Read(width);
            break;
        case 1:
            sum += reader.Peek(width);
            break;
        case 2:
            reader.Skip(width);
            break;
        default:
            reader.GiveBack(width % 8);
            reader.AlignToByte();
            break;
        }
    }
    // After the source is dry every byte reads as part of 00 00 01 B7.
    if (chunks.position >= chunks.size) {
        reader.AlignToByte();
        while (reader.bitIndex >= 0)
            reader.Skip(8 < reader.bitIndex + 1 ? 8 : reader.bitIndex + 1);
        while (reader.BytesLeftInChunk() > 0)
            reader.NextByte();
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t high = reader.Read(16);
            const std::uint32_t code = high << 16 | reader.Read(16);
            if (code != 0x000001B7)
                std::abort();
        }
    }
    return static_cast<int>(sum & 0);
}
