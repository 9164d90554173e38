/*
 * Turns the bits after the sync into header fields and derives what the layer decoders need:
 * subband limit, joint-stereo bound, allocation table and body length. Refusal checks run as soon
 * as their field is read, so a refused header leaves the later fields at their former values and
 * must not be decoded. The text output works from the stored fields alone and checks their ranges,
 * so it also works on a default header.
 */
#include "video/audio/AudioFrameHeader.h"

#include "video/audio/AudioTables.h"

#include <algorithm>
#include <cstdio>

namespace video {

namespace {

constexpr const char* kDescriptionFormat = "Layer %s %s %s %s [%s%s%s]";
constexpr const char* kLayerNames[] = { "I", "II", "III" };
constexpr const char* kModeNames[] = { "stereo", "joint stereo", "dual channel", "single channel" };
constexpr const char* kFrequencyNames[] = { "44.1 kHz", "48 kHz", "32 kHz" };
constexpr const char* kBitRateNamesLayer1[16] = { "free format", "32 kbit/s", "64 kbit/s", "96 kbit/s", "128 kbit/s",
    "160 kbit/s", "192 kbit/s", "224 kbit/s", "256 kbit/s", "288 kbit/s", "320 kbit/s", "352 kbit/s", "384 kbit/s",
    "416 kbit/s", "448 kbit/s", "forbidden" };
constexpr const char* kBitRateNamesLayer2[16] = { "free format", "32 kbit/s", "48 kbit/s", "56 kbit/s", "64 kbit/s",
    "80 kbit/s", "96 kbit/s", "112 kbit/s", "128 kbit/s", "160 kbit/s", "192 kbit/s", "224 kbit/s", "256 kbit/s",
    "320 kbit/s", "384 kbit/s", "forbidden" };
// The commas belong to the optional flag texts because the last slot is always filled, giving for
// instance "CSUM,PROT,ORIG" or just "COPY".
constexpr const char* kCrcText = "CSUM,";
constexpr const char* kCopyrightText = "PROT,";
constexpr const char* kOriginalText = "ORIG";
constexpr const char* kCopyText = "COPY";

} // namespace

bool AudioFrameHeader::Parse(BitReader& reader)
{
    namespace t = audiotables;
    const int layerCode = static_cast<int>(reader.Read(2));
    if (layerCode == 0 || layerCode == 1) // reserved, layer III
        return false;
    layer = 4 - layerCode;
    protection = static_cast<int>(reader.Read(1));
    bitRateIndex = static_cast<int>(reader.Read(4));
    if (bitRateIndex == 0 || bitRateIndex == 15)
        return false;
    frequencyIndex = static_cast<int>(reader.Read(2));
    if (frequencyIndex == 3)
        return false;
    padding = static_cast<int>(reader.Read(1));
    reader.Skip(1); // private bit
    mode = static_cast<int>(reader.Read(2));
    // Layer II ties bit rates to modes: 32, 48, 56 and 80 kbit/s (indexes 1, 2, 3, 5) need a
    // single channel, and rates above 192 kbit/s (index 10) need two.
    if (layer == 2) {
        const int i = bitRateIndex;
        if (mode != kSingleChannel && (i == 1 || i == 2 || i == 3 || i == 5))
            return false;
        if (mode == kSingleChannel && i > 10)
            return false;
    }
    modeExtension = static_cast<int>(reader.Read(2));
    // The extension 0 to 3 gives a bound of 4, 8, 12 or 16.
    bound = mode == kJointStereo ? 4 * modeExtension + 4 : 0;
    copyright = static_cast<int>(reader.Read(1));
    original = static_cast<int>(reader.Read(1));
    reader.Skip(2); // emphasis
    if (frequencyIndex != 0)
        padding = 0; // frames at 48 and 32 kHz come out whole without it

    const int index = frequencyIndex * 16 + bitRateIndex;
    if (layer == 1) {
        subbandLimit = t::kSubbands;
        frameLength = t::kFrameBodyLayer1[index] + 4 * padding;
    } else {
        const auto& choice = mode == kSingleChannel ? t::kAllocationChoiceMono : t::kAllocationChoiceStereo;
        allocationTable = choice[index];
        subbandLimit = t::kAllocationSubbands[allocationTable];
        frameLength = t::kFrameBodyLayer2[index] + padding;
    }
    // Table c codes 8 subbands, so an extension of 3 gives 16 and is cut to 8 here.
    bound = std::min(bound, subbandLimit);
    // A protection bit of 0 means a check word follows. The 13 sync bits and the 19 read above
    // fill the 32-bit header, so it comes next. The table lengths include its two bytes: layer II
    // at 128 kbit/s and 44.1 kHz has 413, leaving 411.
    if (protection == 0) {
        crc = static_cast<std::uint16_t>(reader.Read16());
        frameLength -= 2;
    }
    return true;
}

void AudioFrameHeader::Describe(char* text, std::size_t size) const
{
    if (size == 0)
        return;
    const char* layerName = layer >= 1 && layer <= 3 ? kLayerNames[layer - 1] : "";
    const char* modeName = mode >= 0 && mode <= 3 ? kModeNames[mode] : "";
    const char* frequencyName = frequencyIndex >= 0 && frequencyIndex <= 2 ? kFrequencyNames[frequencyIndex] : "";
    const char* const* rates = layer == 1 ? kBitRateNamesLayer1 : kBitRateNamesLayer2;
    const char* rateName = bitRateIndex >= 0 && bitRateIndex <= 15 ? rates[bitRateIndex] : "";
    std::snprintf(text, size, kDescriptionFormat, layerName, modeName, frequencyName, rateName,
        protection == 0 ? kCrcText : "", copyright ? kCopyrightText : "", original ? kOriginalText : kCopyText);
}

} // namespace video
