#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace video {

// Picture entry flags: bits 0-1 the coding type, bit 2 the last picture of its GOP.
inline constexpr std::uint8_t kPictureTypeMask = 0x03;
inline constexpr std::uint8_t kPictureI = 1;
inline constexpr std::uint8_t kPictureP = 2;
inline constexpr std::uint8_t kPictureB = 3;
inline constexpr std::uint8_t kLastOfGop = 0x04;

struct PictureEntry {
    std::uint32_t offset = 0; // stream position of the picture start code
    std::uint8_t flags = 0;
};

// One sequence of a movie. The tables are deques, so appending never moves an entry and a long
// movie is indexed without copying.
struct SequenceRecord {
    std::uint32_t word1 = 0; // sizes, aspect code, picture-rate code
    std::uint32_t word2 = 0; // bit rate, VBV size, constrained flag
    std::deque<PictureEntry> pictures; // display order
    PictureEntry held; // builder: the I or P picture not yet placed (flags 0 for none)
    // GOP entries: pictures recorded before the GOP x 256 + (start-code distance mod 256).
    std::deque<std::uint32_t> gops;
    std::uint32_t endOffset = 0; // the start code that closed the last GOP
    bool unusable = false;
};

// The time code of the first GOP header.
struct TimeCode {
    std::uint16_t hours = 0;
    std::uint16_t minutes = 0;
    std::uint16_t seconds = 0;
    std::uint16_t pictures = 0;
};

// Everything an index file holds.
struct FrameIndexData {
    TimeCode firstTimeCode;
    std::uint32_t flags = 0;
    std::deque<std::uint16_t> values; // system streams: payload bytes per picture
    std::uint32_t pictureCount = 0;
    std::string movieName;
    std::deque<SequenceRecord> sequences;
};

} // namespace video
