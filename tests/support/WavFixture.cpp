/*
 * Builds wave files from the inside out: WaveFormat makes a chunk body, RiffChunk puts the tag and
 * size before it, and RiffFile joins finished chunks behind the file header.
 */
#include "tests/support/WavFixture.h"

#include "platform/bytes/LittleEndian.h"

namespace testsupport {

using platform::AppendLE16;
using platform::AppendLE32;

Bytes RiffChunk(const std::string& tag, std::uint32_t statedSize, const Bytes& body)
{
    Bytes b(tag.begin(), tag.end());
    AppendLE32(b, statedSize);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes RiffChunk(const std::string& tag, const Bytes& body)
{
    return RiffChunk(tag, static_cast<std::uint32_t>(body.size()), body);
}

Bytes WaveFormat(std::uint16_t formatTag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bitsPerSample)
{
    Bytes b;
    // Bytes per sample frame: 2 channels of 16 bits give 4, so a rate of 22050 makes 88200 bytes
    // per second below.
    const auto block = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    AppendLE16(b, formatTag);
    AppendLE16(b, channels);
    AppendLE32(b, rate);
    AppendLE32(b, rate * block);
    AppendLE16(b, block);
    AppendLE16(b, bitsPerSample);
    return b;
}

Bytes RiffFile(const std::vector<Bytes>& chunks, const std::string& form, const std::string& magic)
{
    Bytes body(form.begin(), form.end());
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes file(magic.begin(), magic.end());
    // Counts the form and chunks but not the magic or this field: one 24-byte chunk gives 4 + 24 =
    // 28.
    AppendLE32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace testsupport
