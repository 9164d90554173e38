/*
 * Finds the pixel layout of a screen by drawing known colours into a small compatible bitmap and
 * reading back the bytes they became. The probe first measures how finely green is stored, then
 * draws the colours and hands the raw bytes, that green result and the screen's depth to the
 * classifier. The byte patterns decide first, and the depth matters only when none of them fits.
 */
#include "video/display/ScreenProbe.h"

#include "platform/gdi/Dib.h"

#include <algorithm>
#include <array>
#include <vector>

namespace video {
namespace {

struct Pattern {
    std::vector<std::uint8_t> bytes;
    int code;
};

// 16-bit words as stored (little-endian).
std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t w : words) {
        bytes.push_back(static_cast<std::uint8_t>(w));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return bytes;
}

// Compared in this order; the first that matches the start of the bits wins.
const std::vector<Pattern>& Patterns()
{
    // The three RGB555 rows differ only in bit 15: clear throughout, set in every pixel, or set in
    // white alone.
    static const std::vector<Pattern> patterns = {
        { { 0x00, 0xF9, 0xFA, 0xFC, 0xFF }, screenformat::kPalette },
        { Words({ 0x0000, 0x7C00, 0x03E0, 0x001F, 0x7FFF }), screenformat::kRgb555 },
        { Words({ 0x8000, 0xFC00, 0x83E0, 0x801F, 0xFFFF }), screenformat::kRgb555 },
        { Words({ 0x0000, 0x7C00, 0x03E0, 0x001F, 0xFFFF }), screenformat::kRgb555 },
        { Words({ 0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF }), screenformat::kRgb565 },
        { { 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }, screenformat::kRgb24 },
        { { 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF }, screenformat::kBgr24 },
        { { 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0 }, screenformat::kXbgr32 },
        { { 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0 }, screenformat::kXrgb32 },
    };
    return patterns;
}

constexpr int kProbeWidth = 20;
// Room for 20 pixels of 4 bytes, the widest layout in the table.
constexpr std::size_t kProbeBytes = 80;
// Red is in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The order must match the pixel
// order in Patterns().
constexpr std::uint32_t kProbeColours[] = { 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF };

} // namespace

int ClassifyScreenProbe(std::span<const std::uint8_t> bits, bool fiveGreenBits, int desktopBitsPerPixel)
{
    for (const Pattern& p : Patterns()) {
        if (bits.size() >= p.bytes.size() && std::equal(p.bytes.begin(), p.bytes.end(), bits.begin()))
            return p.code;
    }
    switch (desktopBitsPerPixel) {
    case 8:
        return screenformat::kPalette;
    case 16:
        return fiveGreenBits ? screenformat::kRgb555 : screenformat::kRgb565;
    case 24:
        return screenformat::kRgb24;
    case 32:
        return screenformat::kXbgr32;
    default:
        return screenformat::kUnknown;
    }
}

int ProbeScreenFormat(const platform::PixelFormat& screen)
{
    platform::gdi::Dib bitmap(kProbeWidth, 1, screen);
    // The first green level that does not come out black tells how many green bits there are.
    int level = 1;
    // With low bits cut off, five green bits first show at level 8 and six at level 4. If no level
    // shows, the loop ends at 17, which counts as five bits.
    for (; level <= 16; ++level) {
        if (platform::gdi::SetPixel(bitmap, 0, 0, static_cast<std::uint32_t>(level) << 8) != 0)
            break;
    }
    const bool fiveGreenBits = level > 7;
    // Pixel 0 still holds the last green level tried, so drawing black there is needed too.
    for (int i = 0; i < 5; ++i)
        platform::gdi::SetPixel(bitmap, i, 0, kProbeColours[i]);
    // A 16-bit row may fill only 40 bytes; the rest stay zero.
    std::array<std::uint8_t, kProbeBytes> bits {};
    std::copy_n(bitmap.Bits(), std::min(kProbeBytes, bitmap.SizeBytes()), bits.begin());
    return ClassifyScreenProbe(bits, fiveGreenBits, static_cast<int>(screen.bitsPerPixel));
}

} // namespace video
