#pragma once

#include "video/bitstream/BitReader.h"

#include <cstddef>
#include <cstdint>

namespace video {

// The fields of one MPEG-1 audio frame header, with what the decoder derives from them.
struct AudioFrameHeader {
    enum Mode { kStereo = 0, kJointStereo = 1, kDualChannel = 2, kSingleChannel = 3 };

    // Reads the header after its 13 sync bits (sync word and ID) and derives the frame layout.
    // Answers false for a header the decoder refuses (reserved layer, layer III, free format,
    // bit-rate index 15, reserved sampling frequency, a layer II bit rate not allowed for the
    // mode); the reader then stays after the bits read so far.
    [[nodiscard]] bool Parse(BitReader& reader);

    // Writes "Layer ... [...]" describing the header, cut to the buffer's size.
    void Describe(char* text, std::size_t size) const;

    bool Stereo() const { return mode != kSingleChannel; }

    int layer = 0; // 1 or 2
    int protection = 1;
    int bitRateIndex = 0;
    int frequencyIndex = 0;
    int padding = 0;
    int mode = 0;
    int modeExtension = 0;
    int copyright = 0;
    int original = 0;
    int bound = 0; // first subband of intensity coding in joint stereo, else 0
    int subbandLimit = 0; // coded subbands
    int allocationTable = 0; // layer II only
    int frameLength = 0; // bytes after the header and the check word
    std::uint16_t crc = 0; // read, not verified
};

// The text of a decoder that has not set up any header yet.
inline constexpr const char* kNoAudioText = "NO Audio Encountered";

} // namespace video
