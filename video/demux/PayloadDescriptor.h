#pragma once

#include <cstdint>

namespace video {

// One run of video elementary-stream bytes handed to the decoder, read in place in the stream's
// read buffer. Time stamps are 90 kHz ticks, the low 32 bits of the 33-bit value.
struct PayloadDescriptor {
    const std::uint8_t* start = nullptr;
    std::uint32_t videoTimeStamp = 0; // the last video time stamp met (0: the packet had none)
    std::uint32_t audioTimeStamp = 0; // the last audio time stamp met
    std::uint64_t sourcePosition = 0; // position in the source of the run's first byte
    std::uint32_t length = 0;
};

} // namespace video
