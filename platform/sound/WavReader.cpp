/*
 * Finds the samples of a wave file by walking its chunks through a caller's read function, so that
 * only headers and the format fields are read, not the samples. The in-memory Parse wraps a span
 * in such a function and runs the same walk. A format chunk has to be accepted before the data
 * chunk, whose checks use its frame size. The walk ends at the first data chunk.
 */
#include "platform/sound/WavReader.h"

#include "platform/bytes/LittleEndian.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint64_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kFormatBytes = 16;

bool IsTag(const std::uint8_t* p, const char (&tag)[5])
{
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

WavStatus WavReader::Parse(std::uint64_t fileSize, const ReadAt& read, WavInfo& info)
{
    // The result is cleared first and filled along the way, so after a failure it can hold a
    // partial format; only Ok makes all of it usable.
    info = {};
    std::array<std::uint8_t, 12> riff {};
    if (fileSize < riff.size())
        return WavStatus::NotRiff;
    if (!read(0, riff))
        return WavStatus::ReadError;
    if (!IsTag(&riff[0], "RIFF"))
        return WavStatus::NotRiff;
    if (!IsTag(&riff[8], "WAVE"))
        return WavStatus::NotWave;

    bool haveFormat = false;
    std::uint64_t pos = riff.size();
    // pos never exceeds fileSize here, so the unsigned subtraction cannot wrap. Fewer than 8 bytes
    // left over end the walk.
    while (fileSize - pos >= kChunkHeaderBytes) {
        std::array<std::uint8_t, kChunkHeaderBytes> chunk {};
        if (!read(pos, chunk))
            return WavStatus::ReadError;
        const std::uint32_t size = LoadLE32(&chunk[4]);
        const std::uint64_t body = pos + kChunkHeaderBytes;
        if (IsTag(&chunk[0], "fmt ")) {
            std::array<std::uint8_t, kFormatBytes> f {};
            // A longer format chunk is accepted: its first 16 bytes are read and the rest is
            // skipped by its size.
            if (size < kFormatBytes || fileSize - body < kFormatBytes)
                return WavStatus::BadFormat;
            if (!read(body, f))
                return WavStatus::ReadError;
            info.format.formatTag = LoadLE16(&f[0]);
            info.format.channels = LoadLE16(&f[2]);
            info.format.sampleRate = LoadLE32(&f[4]);
            info.format.avgBytesPerSec = LoadLE32(&f[8]);
            info.format.blockAlign = LoadLE16(&f[12]);
            info.format.bitsPerSample = LoadLE16(&f[14]);
            // Passing this check also guarantees a nonzero blockAlign, by which the data size is
            // divided later.
            if (!info.format.IsPlayable())
                return WavStatus::BadFormat;
            haveFormat = true;
        } else if (IsTag(&chunk[0], "data")) {
            if (!haveFormat)
                return WavStatus::NoFormat;
            // The second test keeps the offset within the 32 bits of dataOffset.
            if (size > fileSize - body || body > UINT32_MAX)
                return WavStatus::DataPastEnd;
            // A trailing part frame cannot be played; it is left out.
            info.dataBytes = size - size % info.format.blockAlign;
            info.dataOffset = static_cast<std::uint32_t>(body);
            // With 4-byte frames, a size of 10 gives 8 usable bytes, while a size of 3 gives 0 and
            // so EmptyData.
            return info.dataBytes == 0 ? WavStatus::EmptyData : WavStatus::Ok;
        }
        // A 5-byte body moves pos on by 5 plus 1 pad byte. The sum is 64-bit, so a huge size
        // cannot wrap it back; it lands past the end and stops the loop.
        pos = body + size + (size & 1u);
        if (pos > fileSize)
            break;
    }
    return haveFormat ? WavStatus::NoData : WavStatus::NoFormat;
}

WavStatus WavReader::Parse(std::span<const std::uint8_t> file, WavInfo& info)
{
    return Parse(
        file.size(),
        [file](std::uint64_t offset, std::span<std::uint8_t> out) {
            // The offset is tested first so that the subtraction after it cannot wrap.
            if (offset > file.size() || out.size() > file.size() - offset)
                return false;
            std::memcpy(out.data(), file.data() + offset, out.size());
            return true;
        },
        info);
}

const char* WavReader::Describe(WavStatus status)
{
    switch (status) {
    case WavStatus::Ok:
        return "a playable wave file";
    case WavStatus::ReadError:
        return "the file could not be read";
    case WavStatus::NotRiff:
        return "not a RIFF file";
    case WavStatus::NotWave:
        return "a RIFF file, but not a wave file";
    case WavStatus::NoFormat:
        return "no format chunk before the data";
    case WavStatus::BadFormat:
        return "not PCM in a format that can be played";
    case WavStatus::NoData:
        return "no data chunk";
    case WavStatus::EmptyData:
        return "no samples in the data chunk";
    case WavStatus::DataPastEnd:
        return "the data chunk runs past the end of the file";
    }
    return "unknown wave file status";
}

} // namespace platform
