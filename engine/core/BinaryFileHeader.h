#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The first 128 bytes of every binary file: 125 bytes of text naming the studio, the version and
// the file's title, then the three version bytes.
class BinaryFileHeader {
public:
    static constexpr std::size_t kTextSize = 125;
    static constexpr std::size_t kSize = 128;
    static constexpr std::uint8_t kMajor = 1;
    static constexpr std::uint8_t kMinor = 1;
    static constexpr std::uint8_t kPatch = 2;
    static constexpr std::size_t kMaxTitle = 77;
    static constexpr std::string_view kBanner = "\r\nTessaron Studios\r\n            ";
    static constexpr const char* kTextFormat = "%s v%u.%02u.%u\r\n%s\r\n\r\n";
    static constexpr std::uint8_t kEndOfText = 0x1A;
    static constexpr std::uint8_t kFill = '-';

    // The header bytes for a title; a title longer than kMaxTitle is cut so that the text and its
    // zero byte fit.
    static std::array<std::uint8_t, kSize> Format(std::string_view title);
    // Whether a version is newer than the one this program writes.
    static bool IsNewer(std::uint8_t major, std::uint8_t minor, std::uint8_t patch);
};

} // namespace engine
