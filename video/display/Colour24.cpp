/*
 * Converts one YCbCr pixel to 8-bit blue, green and red by summing entries of tables built at
 * compile time, whose factors are scaled by 64.
 */
#include "video/display/Colour24.h"

#include <array>

namespace video {
namespace {

using Table = std::array<std::int32_t, 256>;

constexpr Table Make(std::int32_t factor, std::int32_t centre)
{
    Table t {};
    for (int i = 0; i < 256; ++i)
        t[i] = factor * (i - centre);
    return t;
}

constexpr Table kLuma = Make(74, 16);
constexpr Table kRedFromCr = Make(102, 128);
constexpr Table kGreenFromCr = Make(-52, 128);
constexpr Table kGreenFromCb = Make(-25, 128);
constexpr Table kBlueFromCb = Make(129, 128);

std::uint8_t Clamp(std::int32_t v)
{
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

Bgr ConvertPixel24(std::uint8_t y, std::uint8_t cb, std::uint8_t cr)
{
    const std::int32_t l = kLuma[y];
    // The shift removes the scale before clamping: luma 235 with both chromas at 128 gives 74 *
    // 219 = 16206, then 253 in each channel.
    return { Clamp((l + kBlueFromCb[cb]) >> 6), Clamp((l + kGreenFromCb[cb] + kGreenFromCr[cr]) >> 6),
        Clamp((l + kRedFromCr[cr]) >> 6) };
}

} // namespace video
