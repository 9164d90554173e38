#include "video/display/ChromaKeyRecord.h"

namespace video {

ChromaKeySpec ReadChromaKeyRecord(std::span<const std::uint8_t, kChromaKeyRecordSize> r)
{
    ChromaKeySpec key;
    key.mode = static_cast<std::uint32_t>(r[0]) | static_cast<std::uint32_t>(r[1]) << 8
        | static_cast<std::uint32_t>(r[2]) << 16 | static_cast<std::uint32_t>(r[3]) << 24;
    key.blockCrLow = r[4];
    key.blockCrHigh = r[5];
    key.blockCbLow = r[6];
    key.blockCbHigh = r[7];
    key.yLow = r[8];
    key.yHigh = r[9];
    key.pixelCrLow = r[10];
    key.pixelCrHigh = r[11];
    key.pixelCbLow = r[12];
    key.pixelCbHigh = r[13];
    // Bytes 14 and 15 are not used.
    return key;
}

} // namespace video
