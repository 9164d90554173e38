#pragma once

// Builds MPEG-1 audio frames bit by bit for the audio tests.

#include <cstdint>
#include <vector>

namespace audiotest {

class BitWriter {
public:
    void Put(std::uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0)
                bytes.push_back(0);
            if ((value >> i) & 1)
                bytes.back() |= static_cast<std::uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
    }
    // Zero bits up to the given total byte count.
    void PadTo(std::size_t total)
    {
        bytes.resize(std::max(bytes.size(), total), 0);
        used_ = static_cast<int>(bytes.size()) * 8;
    }

    std::vector<std::uint8_t> bytes;

private:
    int used_ = 0;
};

struct HeaderFields {
    int layerCode = 2; // 3 layer I, 2 layer II, 1 layer III, 0 reserved
    int protection = 1;
    int bitRateIndex = 8;
    int frequencyIndex = 0;
    int padding = 0;
    int mode = 0;
    int modeExtension = 0;
    int copyright = 0;
    int original = 1;
    std::uint16_t crc = 0;
};

inline void PutHeader(BitWriter& out, const HeaderFields& h)
{
    out.Put(0xFFF, 12);
    out.Put(1, 1); // ID: MPEG-1
    out.Put(h.layerCode, 2);
    out.Put(h.protection, 1);
    out.Put(h.bitRateIndex, 4);
    out.Put(h.frequencyIndex, 2);
    out.Put(h.padding, 1);
    out.Put(0, 1); // private
    out.Put(h.mode, 2);
    out.Put(h.modeExtension, 2);
    out.Put(h.copyright, 1);
    out.Put(h.original, 1);
    out.Put(0, 2); // emphasis
    if (h.protection == 0)
        out.Put(h.crc, 16);
}

inline std::vector<std::uint8_t> HeaderBytes(const HeaderFields& h)
{
    BitWriter out;
    PutHeader(out, h);
    return out.bytes;
}

// Whole frame length in bytes, as the standard defines it.
inline std::size_t FrameBytes(const HeaderFields& h)
{
    static const int kRatesI[] = { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 };
    static const int kRatesII[] = { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 };
    static const int kHz[] = { 44100, 48000, 32000 };
    const bool padded = h.padding && h.frequencyIndex == 0;
    if (h.layerCode == 3)
        return 4 * (12 * kRatesI[h.bitRateIndex] * 1000 / kHz[h.frequencyIndex] + padded);
    return 144 * kRatesII[h.bitRateIndex] * 1000 / kHz[h.frequencyIndex] + padded;
}

// A layer II frame with every allocation 0: it decodes to silence.
inline std::vector<std::uint8_t> SilentFrame(const HeaderFields& h)
{
    BitWriter out;
    PutHeader(out, h);
    out.PadTo(FrameBytes(h));
    return out.bytes;
}

// A layer I single-channel frame (44.1 kHz, 384 kbit/s) with one coded subband: allocation
// `allocation`, scale-factor index `scaleIndex` and the same code in all twelve blocks.
inline std::vector<std::uint8_t> Layer1MonoFrame(int subband, int allocation, int scaleIndex, std::uint32_t code)
{
    HeaderFields h;
    h.layerCode = 3;
    h.bitRateIndex = 12;
    h.mode = 3;
    BitWriter out;
    PutHeader(out, h);
    for (int sb = 0; sb < 32; ++sb)
        out.Put(sb == subband ? allocation : 0, 4);
    out.Put(scaleIndex, 6);
    for (int block = 0; block < 12; ++block)
        out.Put(code, allocation + 1);
    out.PadTo(FrameBytes(h));
    return out.bytes;
}

} // namespace audiotest
