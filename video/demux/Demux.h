#pragma once

#include "video/demux/PayloadDescriptor.h"

#include <cstdint>

namespace video {

class MpegStream;

// Splits an MPEG-1 system stream into the runs of video stream 0 (0xE0) that the decoder reads in
// place, and the payloads of audio stream 0 (0xC0) that go to the stream's listener with their
// time stamps. Every other packet is skipped by its length, garbage byte by byte. A bare video
// stream is handed over block by block. Every length read from the stream is checked against
// the packet and the buffer before use, so damaged data can only end a packet early, never move
// a read outside the buffer.
class Demux {
public:
    // The decoder's data-fetch hook: points `out` at the next run (the rest of the current run
    // first). 0, or 0x800F001A when the handle holds no stream. A chopped stream hands over a
    // pack start code, on which the decoder ends.
    [[nodiscard]] static std::int32_t FetchVideo(void* sessionHandle, const PayloadDescriptor** out);
    [[nodiscard]] static std::int32_t FetchVideo(MpegStream& stream, const PayloadDescriptor** out);

    // Parses on from the stream's cursor up to the next video run and answers its bounds. The run
    // is the end code 00 00 01 B9 at the end of the data.
    [[nodiscard]] static std::int32_t NextVideoPayload(
        MpegStream& stream, const std::uint8_t*& runStart, const std::uint8_t*& runEnd);
};

} // namespace video
