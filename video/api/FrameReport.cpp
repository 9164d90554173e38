/*
 * Converts between a WorkReport and the caller's raw bytes through one set of offsets, so a change
 * to an offset applies to both directions. Going byte by byte keeps struct padding out of the
 * layout.
 */
#include "video/api/FrameReport.h"

#include "platform/bytes/LittleEndian.h"

namespace video {

namespace {

constexpr std::size_t kFrameAt = 0;
constexpr std::size_t kQueueDepthAt = 5;
constexpr std::size_t kTypeAt = 8;
constexpr std::size_t kBestLevelAt = 9;
constexpr std::size_t kCurrentLevelAt = 10;
constexpr std::size_t kAudioBlocksAt = 11;

} // namespace

WorkReport FrameReport::Read(const void* info)
{
    WorkReport report;
    if (!info)
        return report;
    const auto* bytes = static_cast<const std::uint8_t*>(info);
    // The cast brings back negative numbers: four bytes of FF become -1.
    report.frameNumber = static_cast<std::int32_t>(platform::LoadLE32(bytes + kFrameAt));
    report.queueDepth = bytes[kQueueDepthAt];
    report.type = bytes[kTypeAt];
    report.bestLevel = bytes[kBestLevelAt];
    report.currentLevel = bytes[kCurrentLevelAt];
    report.audioBlocks = bytes[kAudioBlocksAt];
    return report;
}

void FrameReport::Write(void* info, const WorkReport& report)
{
    if (!info)
        return;
    auto* bytes = static_cast<std::uint8_t*>(info);
    // Shifted as unsigned and stored lowest byte first, whatever the host's byte order: 0x01020304
    // is written as 04 03 02 01.
    const auto frame = static_cast<std::uint32_t>(report.frameNumber);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kFrameAt + i] = static_cast<std::uint8_t>(frame >> (8 * i));
    bytes[kQueueDepthAt] = report.queueDepth;
    bytes[kTypeAt] = report.type;
    bytes[kBestLevelAt] = report.bestLevel;
    bytes[kCurrentLevelAt] = report.currentLevel;
    bytes[kAudioBlocksAt] = report.audioBlocks;
}

} // namespace video
