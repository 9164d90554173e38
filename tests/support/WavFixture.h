#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// Pieces of RIFF wave files written without the readers' code, so that tests can also make
// damaged ones. A chunk's stated size may differ from its body.
Bytes RiffChunk(const std::string& tag, std::uint32_t statedSize, const Bytes& body);
Bytes RiffChunk(const std::string& tag, const Bytes& body);
// The body of a "fmt " chunk (16 bytes).
Bytes WaveFormat(std::uint16_t formatTag = 1, std::uint16_t channels = 1, std::uint32_t rate = 22050,
    std::uint16_t bitsPerSample = 16);
// The whole file: magic, size, form and the chunks.
Bytes RiffFile(const std::vector<Bytes>& chunks, const std::string& form = "WAVE", const std::string& magic = "RIFF");

} // namespace testsupport
