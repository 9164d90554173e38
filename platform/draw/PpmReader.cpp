/*
 * Decodes a binary pixmap held in memory into 24-bit pixels. DecodePpm moves one position through
 * the input: ReadNumber advances it over the three header numbers, one white space byte is
 * skipped, and the samples follow. The output is sized only after the sample count has been
 * checked against the bytes left.
 */
#include "platform/draw/PpmReader.h"

namespace platform {

namespace {

constexpr std::uint32_t kLargestDimension = 1u << 16;

bool IsSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads one decimal header number after white space and comments; false when there is none or
// it exceeds `largest`.
bool ReadNumber(std::span<const std::uint8_t> file, std::size_t& pos, std::uint32_t largest, std::uint32_t& value)
{
    while (pos < file.size() && (IsSpace(file[pos]) || file[pos] == '#')) {
        if (file[pos] == '#') {
            // Stops at the line feed, which the outer loop then skips as white space.
            while (pos < file.size() && file[pos] != '\n')
                ++pos;
        } else {
            ++pos;
        }
    }
    if (pos >= file.size() || file[pos] < '0' || file[pos] > '9')
        return false;
    value = 0;
    while (pos < file.size() && file[pos] >= '0' && file[pos] <= '9') {
        value = value * 10 + (file[pos] - '0');
        // Tested after each digit, so value never passes 65536 * 10 + 9 and cannot overflow,
        // however long the number is.
        if (value > largest)
            return false;
        ++pos;
    }
    return true;
}

ImageStatus DecodePpm(std::span<const std::uint8_t> file, DecodedImage& out)
{
    if (file.size() < 2 || file[0] != 'P' || file[1] != '6')
        return ImageStatus::NotRecognised;
    std::size_t pos = 2;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t largest = 0;
    // After a failure, a position at the end means the input ran out; otherwise the byte there is
    // no digit or makes the number too large.
    if (!ReadNumber(file, pos, kLargestDimension, width) || !ReadNumber(file, pos, kLargestDimension, height)
        || !ReadNumber(file, pos, 65535, largest))
        return pos >= file.size() ? ImageStatus::Truncated : ImageStatus::BadValue;
    if (width == 0 || height == 0 || largest == 0)
        return ImageStatus::BadValue;
    if (largest > 255)
        return ImageStatus::Unsupported;
    if (pos >= file.size() || !IsSpace(file[pos]))
        return ImageStatus::Truncated;
    // Skips exactly one byte, since the first sample may itself have a white space value.
    ++pos;
    const std::uint64_t count = std::uint64_t { width } * height;
    if (count * 3 > file.size() - pos)
        return ImageStatus::Truncated;

    out.width = width;
    out.height = height;
    out.bitsPerPixel = 24;
    out.pixels.resize(count);
    // With a largest value of 15, 7 becomes 7 * 255 / 15 = 119; a sample above the largest is held
    // at 255.
    auto scale = [largest](std::uint8_t s) { return std::uint32_t { s > largest ? 255u : s * 255u / largest }; };
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = file.data() + pos + i * 3;
        out.pixels[i] = scale(p[0]) << 16 | scale(p[1]) << 8 | scale(p[2]);
    }
    return ImageStatus::Ok;
}

} // namespace

ImageStatus ReadPpm(std::span<const std::uint8_t> file, DecodedImage& out)
{
    return ReadOrLeaveEmpty(out, [&] { return DecodePpm(file, out); });
}

} // namespace platform
