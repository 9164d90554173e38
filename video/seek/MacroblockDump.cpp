/*
 * Prints one macroblock as text, reading the samples straight from the picture's memory and
 * sending each finished line to the callback. The decoder state's offset tables locate the block,
 * and rows are one picture stride apart.
 */
#include "video/seek/MacroblockDump.h"

#include <array>
#include <cstdio>

namespace video {
namespace {

constexpr const char* kLumaHeading = "Picture Block - Lum";
constexpr const char* kLumaRow = "OUT%02d: %3d %3d %3d %3d  %3d %3d %3d %3d  %3d %3d %3d %3d  %3d %3d %3d %3d";
constexpr const char* kChromaHeading = "OUT1: Cr0 Cr1 Cr2 Cr3  Cr4 Cr5 Cr6 Cr7   Cb0 Cb1 Cb2 Cb3  Cb4 Cb5 Cb6 Cb7";
constexpr const char* kChromaRow = "OUT%d: %3d %3d %3d %3d  %3d %3d %3d %3d   %3d %3d %3d %3d  %3d %3d %3d %3d";

} // namespace

bool DumpMacroblock(const DecodedPicture& picture, const DecoderState& state, int macroblock,
    const std::function<void(const char*)>& line)
{
    // Checked first because the number indexes both offset tables.
    if (macroblock < 0 || macroblock >= state.mbCount)
        return false;
    const std::uint8_t* luma = picture.Data() + state.lumaOffset[static_cast<std::size_t>(macroblock)];
    const std::uint8_t* cb = picture.Data() + state.chromaOffset[static_cast<std::size_t>(macroblock)];
    // The chroma table locates the Cb block; Cr lies a fixed distance from it, so one entry serves
    // both.
    const std::uint8_t* cr = cb + DecodedPicture::kChromaHalf;
    // The longest row of either pattern takes 73 characters. The buffer is reused for each row, so
    // a callback that keeps a line must copy it.
    std::array<char, 128> text {};
    line(kLumaHeading);
    for (int y = 0; y < 16; ++y) {
        const std::uint8_t* r = luma + y * DecodedPicture::kStride;
        std::snprintf(text.data(), text.size(), kLumaRow, y, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9],
            r[10], r[11], r[12], r[13], r[14], r[15]);
        line(text.data());
    }
    line(kChromaHeading);
    for (int y = 0; y < 8; ++y) {
        const std::uint8_t* r = cr + y * DecodedPicture::kStride;
        const std::uint8_t* b = cb + y * DecodedPicture::kStride;
        std::snprintf(text.data(), text.size(), kChromaRow, y, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], b[0],
            b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
        line(text.data());
    }
    return true;
}

} // namespace video
