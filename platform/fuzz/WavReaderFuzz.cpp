// Feeds arbitrary bytes to the wave file reader: it must answer a status and never read outside
// the file.
#include "platform/sound/WavReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::WavInfo info;
    if (platform::WavReader::Parse(std::span<const std::uint8_t>(data, size), info) == platform::WavStatus::Ok) {
        if (std::uint64_t { info.dataOffset } + info.dataBytes > size || info.dataBytes == 0)
            __builtin_trap();
    }
    return 0;
}
