// Feeds arbitrary bytes to the picture decoder as a bare video stream, in small chunks so that
// codes and start codes straddle chunk ends, and decodes until the stream ends.

#include "video/decoder/MemoryStreamInput.h"
#include "video/fuzz/FuzzDecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the chunk size and the arithmetic form.
    const std::size_t chunk = 1 + (data[0] & 0x7F) * 8;
    video::MemoryStreamInput input({ data + 1, size - 1 }, chunk);
    fuzzing::DecodeAll(input, data[0] & 0x80);
    return 0;
}
