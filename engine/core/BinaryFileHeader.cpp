/*
 * Builds the 128-byte header in memory and ranks version numbers; BinaryFile writes the one when
 * it creates a file and uses the other when it opens one.
 */
#include "engine/core/BinaryFileHeader.h"

#include <cstdio>
#include <string>

namespace engine {

std::array<std::uint8_t, BinaryFileHeader::kSize> BinaryFileHeader::Format(std::string_view title)
{
    std::array<std::uint8_t, kSize> header {};
    header.fill(kFill);
    const std::string banner(kBanner);
    // The longest title just fits: 32 bytes of banner, 10 of version line, 77 of title and 4 of
    // line breaks make 123, leaving offsets 123 and 124 for the two closing bytes.
    const std::string cut(title.substr(0, kMaxTitle));
    char text[kTextSize + 1] = {};
    const int length = std::snprintf(text, sizeof text, kTextFormat, banner.c_str(), unsigned { kMajor },
        unsigned { kMinor }, unsigned { kPatch }, cut.c_str());
    // Text, the end-of-text byte and the zero byte; the rest stays "-".
    std::size_t n = length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), kTextSize - 2);
    std::copy(text, text + n, header.begin());
    header[n++] = kEndOfText;
    header[n] = 0;
    header[kTextSize] = kMajor;
    header[kTextSize + 1] = kMinor;
    header[kTextSize + 2] = kPatch;
    return header;
}

bool BinaryFileHeader::IsNewer(std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
{
    // The first part that differs decides: against 1.1.2, version 1.2.0 is newer and 1.0.9 is not.
    if (major != kMajor)
        return major > kMajor;
    if (minor != kMinor)
        return minor > kMinor;
    return patch > kPatch;
}

} // namespace engine
