#pragma once

#include <bitset>
#include <cstdint>

namespace video {

// What the demultiplexer has met so far, for diagnostics and the probe tool.
struct DemuxCounters {
    std::uint32_t videoPackets = 0; // packets of video stream 0
    std::uint32_t audioPackets = 0; // packets of audio stream 0
    std::uint32_t otherPackets = 0; // packets of every other stream, skipped
    std::uint32_t packs = 0;
    std::uint32_t corruptPackets = 0; // headers longer than their packet: resynchronised
    std::bitset<256> streamIds; // every packet stream id met
    bool videoTimeStampSeen = false;
    std::uint32_t firstVideoTimeStamp = 0;
    std::uint32_t lastVideoTimeStamp = 0;
    bool audioTimeStampSeen = false;
    std::uint32_t firstAudioTimeStamp = 0;
    std::uint32_t lastAudioTimeStamp = 0;
};

} // namespace video
