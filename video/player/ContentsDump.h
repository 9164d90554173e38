#pragma once

#include "video/player/StreamStats.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace video {

// The texts that a contents dump appends to a file, and the appending itself.
class ContentsDump {
public:
    static constexpr std::uint32_t kPicture = 0x1;
    static constexpr std::uint32_t kStatistics = 0x8;
    static constexpr std::uint32_t kFrameLog = 0x10;
    static constexpr int kStride = 352;

    // A picture's planes: luminance rows kStride apart, chroma rows (half height, half width)
    // kStride apart as well.
    struct PictureView {
        std::span<const std::uint8_t> luma;
        std::span<const std::uint8_t> cb;
        std::span<const std::uint8_t> cr;
        int width = 0;
        int height = 0;
    };
    // Whether a sample matches the session's chroma key.
    using KeyTest = std::function<bool(std::uint8_t y, std::uint8_t cr, std::uint8_t cb)>;

    // The sequence facts the statistics line adds to the record.
    struct SequenceFacts {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t frameRate = 0; // × 100
        std::int32_t frameCount = 0;
        std::int32_t bitRate = 0;
    };

    // Every sample as [Y,Cr,Cb] in hexadecimal, framed by < > where keyed. Empty when the view
    // does not fit its planes.
    static std::string PictureText(const PictureView& picture, const KeyTest& keyed);
    static std::string StatisticsLine(
        const StreamStats& stats, const SequenceFacts& sequence, std::span<const std::int32_t> levelCounts);

    // What one dump call writes, by its flags.
    struct Parts {
        std::function<std::string()> picture;
        std::function<std::optional<std::string>()> statistics; // nullopt when there are none
        std::function<std::string()> frameLog;
    };
    // Appends the parts the flags ask for, in the order picture, statistics, log; each opens the
    // file for appending and closes it again. A file that cannot be written is skipped silently.
    static void Append(std::string_view path, std::uint32_t flags, const Parts& parts);
};

} // namespace video
