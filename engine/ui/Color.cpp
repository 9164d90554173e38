/*
 * Stores a colour as four bytes and packs it into 16-bit pixels by dropping low bits; alpha does
 * not reach the pixel.
 */
#include "engine/ui/Color.h"

#include "engine/core/BinaryFile.h"

namespace engine {

bool Color::IsKindOf(std::uint32_t id) const
{
    return id == kClassId;
}

ClassId Color::GetClassId() const
{
    return kClassId;
}

void Color::Load(BinaryFile& file)
{
    for (std::uint8_t* channel : { &red, &green, &blue, &alpha })
        *channel = file.GetU8();
}

void Color::Save(BinaryFile& file)
{
    for (const std::uint8_t channel : { red, green, blue, alpha })
        file.PutU8(channel);
}

void Color::Set(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    red = r;
    green = g;
    blue = b;
    alpha = a;
}

std::uint16_t Color::ToRGB555() const
{
    // Red 255, green 128, blue 0 gives 0x8000 | 0x7C00 | 0x0200 = 0xFE00.
    return static_cast<std::uint16_t>(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

std::uint16_t Color::ToRGB565() const
{
    // Green keeps one bit more: the same colour gives 0xF800 | 0x0400 = 0xFC00.
    return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

} // namespace engine
