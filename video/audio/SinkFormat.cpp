#include "video/audio/SinkFormat.h"

namespace video {

namespace {

void Put16(std::array<std::uint8_t, SinkFormat::kSize>& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::array<std::uint8_t, SinkFormat::kSize>& out, std::size_t at, std::uint32_t value)
{
    Put16(out, at, static_cast<std::uint16_t>(value));
    Put16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint16_t Get16(const std::array<std::uint8_t, SinkFormat::kSize>& in, std::size_t at)
{
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

} // namespace

SinkFormat SinkFormat::Make(std::uint16_t channels, std::uint32_t rate)
{
    SinkFormat format;
    Put32(format.bytes, 0, 6);
    Put32(format.bytes, 4, 0);
    Put32(format.bytes, 8, 0);
    Put32(format.bytes, 12, 0);
    Put32(format.bytes, 16, 100);
    Put32(format.bytes, 20, 0);
    Put16(format.bytes, 24, channels);
    Put16(format.bytes, 26, 0); // reserved
    Put32(format.bytes, 28, rate * 2);
    Put16(format.bytes, 32, static_cast<std::uint16_t>(channels * 2));
    Put16(format.bytes, 34, 0); // reserved
    Put16(format.bytes, 36, 16);
    Put16(format.bytes, 38, 0); // reserved
    return format;
}

std::uint16_t SinkFormat::Channels() const
{
    return Get16(bytes, 24);
}
std::uint16_t SinkFormat::BlockAlign() const
{
    return Get16(bytes, 32);
}

} // namespace video
