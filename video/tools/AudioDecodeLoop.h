#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace video {

// Decodes an MPEG-1 audio elementary stream (layer I or II) with the library's audio decoder,
// fed in packets of `packetBytes`, and writes the output as raw 16-bit little-endian PCM to `out`
// at the library's output rate. The rate, the channel count and the stream's description go to
// standard error. `pcmBytes` counts what was written (0: the stream held no audio frame). False
// when `out` could not be written.
bool DecodeAudioStream(const std::vector<std::uint8_t>& stream, int quality, std::size_t packetBytes, std::FILE* out,
    std::uint64_t& pcmBytes);

} // namespace video
