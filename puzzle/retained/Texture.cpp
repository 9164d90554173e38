/*
 * Turns a decoded bitmap into 16-bit surfaces, with black as the transparent key colour, and can
 * add a chain of halved levels down to 1x1. The 24-bit colours are kept beside the surfaces, and
 * each smaller level is averaged from the 24-bit colours of the one above. The rounding to 16 bits
 * thus does not build up from level to level.
 */
#include "puzzle/retained/Texture.h"

#include <algorithm>
#include <cstring>

namespace puzzle::rm {

namespace {

std::uint16_t ToRgb565(std::uint32_t rgb)
{
    const std::uint32_t r = (rgb >> 16) & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = rgb & 0xFF;
    // Red keeps 5 bits, green 6 and blue 5. 0x040302 loses all its bits and would become the key
    // colour; the replacement 0x0821 has the lowest bit of each channel set.
    auto value = static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    // A dark colour that is not black must stay visible under decal transparency.
    if (value == 0 && rgb != 0)
        value = 0x0821;
    return value;
}

std::shared_ptr<platform::MemorySurface> MakeLevel(
    std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& rgb)
{
    auto surface = std::make_shared<platform::MemorySurface>(width, height, platform::PixelFormat::Rgb565());
    auto& pixels = surface->Pixels();
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint16_t value = ToRgb565(rgb[y * width + x]);
            // Rows are Pitch() bytes apart, which need not equal width * 2, and the copy by bytes
            // needs no aligned address.
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * surface->Pitch() + x * 2, &value, 2);
        }
    // Black is the key colour for decal transparency.
    surface->SetColorKey(platform::ColorKey { 0, 0 });
    return surface;
}

} // namespace

std::shared_ptr<Texture> Texture::FromBitmap(const platform::DecodedImage& bitmap)
{
    // The product is taken in size_t so that large sides do not wrap at 32 bits; the loops rely on
    // exactly one entry per pixel.
    if (bitmap.width == 0 || bitmap.height == 0 || bitmap.pixels.size() != std::size_t { bitmap.width } * bitmap.height)
        return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->rgb_.resize(bitmap.pixels.size());
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint32_t p = bitmap.pixels[i];
        if (!bitmap.Indexed()) {
            // Drops the top byte, leaving red, green and blue.
            texture->rgb_[i] = p & 0xFFFFFF;
        } else if (p < bitmap.colours.size()) {
            const auto& c = bitmap.colours[p];
            texture->rgb_[i] = std::uint32_t { c.red } << 16 | std::uint32_t { c.green } << 8 | c.blue;
        } else {
            // An index past the palette becomes black, and so transparent where the colour key is
            // in use.
            texture->rgb_[i] = 0;
        }
    }
    texture->levels_.push_back(MakeLevel(bitmap.width, bitmap.height, texture->rgb_));
    return texture;
}

void Texture::GenerateMipMap()
{
    // Keeps the full-size level and drops earlier smaller ones, so a repeated call rebuilds the
    // chain instead of lengthening it.
    levels_.resize(1);
    std::uint32_t width = Width();
    std::uint32_t height = Height();
    std::vector<std::uint32_t> above = rgb_;
    while (width > 1 || height > 1) {
        // A side stops at 1 while the other goes on halving: 4x1 gives 2x1, then 1x1.
        const std::uint32_t w = std::max(1u, width / 2);
        const std::uint32_t h = std::max(1u, height / 2);
        std::vector<std::uint32_t> level(std::size_t { w } * h);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint32_t sum[3] = {};
                int count = 0;
                for (std::uint32_t dy = 0; dy < 2; ++dy)
                    for (std::uint32_t dx = 0; dx < 2; ++dx) {
                        // On a side of length 1 the second sample would fall outside; the clamp
                        // reads the same pixel again, so count still reaches 4.
                        const std::uint32_t sx = std::min(width - 1, x * 2 + dx);
                        const std::uint32_t sy = std::min(height - 1, y * 2 + dy);
                        const std::uint32_t p = above[sy * width + sx];
                        sum[0] += (p >> 16) & 0xFF;
                        sum[1] += (p >> 8) & 0xFF;
                        sum[2] += p & 0xFF;
                        ++count;
                    }
                // Channels are averaged apart so that no carry passes between them; the division
                // drops fractions.
                level[y * w + x] = (sum[0] / count) << 16 | (sum[1] / count) << 8 | (sum[2] / count);
            }
        levels_.push_back(MakeLevel(w, h, level));
        above = std::move(level);
        width = w;
        height = h;
    }
    // Counts up on each call, even for a 1x1 texture that gains no level.
    ++generation_;
}

} // namespace puzzle::rm
