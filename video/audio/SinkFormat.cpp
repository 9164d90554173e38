/*
 * Writes the record field by field at fixed little-endian offsets, so its bytes don't depend on
 * the host's byte order, and reads two of the fields back from those same offsets.
 */
#include "video/audio/SinkFormat.h"

#include "platform/bytes/LittleEndian.h"

namespace video {

SinkFormat SinkFormat::Make(std::uint16_t channels, std::uint32_t rate)
{
    SinkFormat format;
    platform::StoreLE32(&format.bytes[0], 6);
    platform::StoreLE32(&format.bytes[4], 0);
    platform::StoreLE32(&format.bytes[8], 0);
    platform::StoreLE32(&format.bytes[12], 0);
    platform::StoreLE32(&format.bytes[16], 100);
    platform::StoreLE32(&format.bytes[20], 0);
    platform::StoreLE16(&format.bytes[24], channels);
    platform::StoreLE16(&format.bytes[26], 0); // reserved
    platform::StoreLE32(&format.bytes[28], rate * 2);
    // Bytes in one block, at two bytes per channel: 2 channels give 4. BlockAlign reads this value
    // back.
    platform::StoreLE16(&format.bytes[32], static_cast<std::uint16_t>(channels * 2));
    platform::StoreLE16(&format.bytes[34], 0); // reserved
    platform::StoreLE16(&format.bytes[36], 16);
    platform::StoreLE16(&format.bytes[38], 0); // reserved
    return format;
}

std::uint16_t SinkFormat::Channels() const
{
    return platform::LoadLE16(&bytes[24]);
}
std::uint16_t SinkFormat::BlockAlign() const
{
    return platform::LoadLE16(&bytes[32]);
}

} // namespace video
