/*
 * Decodes a 16-byte chroma-key record field by field, so the memory layout of ChromaKeySpec need
 * not match the record; the span's fixed extent takes the place of a length check.
 */
#include "video/display/ChromaKeyRecord.h"

#include "platform/bytes/LittleEndian.h"

namespace video {

ChromaKeySpec ReadChromaKeyRecord(std::span<const std::uint8_t, kChromaKeyRecordSize> r)
{
    ChromaKeySpec key;
    key.mode = platform::LoadLE32(r.data());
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
