/*
 * Builds plain-text dumps of a picture and of the stream statistics, and appends the requested
 * parts to a file. The text builders only return strings, while the append step calls the
 * producers it is given and does the file work. The picture text depends on a plane check made
 * first, because the sample loops index the planes without further tests.
 */
#include "video/player/ContentsDump.h"

#include "platform/WinError.h"
#include "platform/fs/FileHandle.h"
#include "video/player/TextFormat.h"

namespace video {

namespace {

constexpr const char* kPictureHeader = "[Y,Cr,Cb]\tnRows=\t%d\tnCols=\t%d";
constexpr const char* kColumnsStart = "\nCOL:";
// Eleven characters wide, the same as one sample such as " .10,80,80.", so the column numbers line
// up with the samples below.
constexpr const char* kColumnFormat = "        %3d";
constexpr const char* kRowFormat = "\n%3d:";
constexpr const char* kSampleFormat = " %c%02x,%02x,%02x%c";
constexpr const char* kStatisticsFormat = "\"%s\"\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d";
constexpr const char* kLevelCountFormat = "\t%d";
constexpr const char* kLineEnd = "\n";

// The last row needs only its own columns, not a full stride: 2 rows of 10 columns need 352 + 10 =
// 362 bytes. An empty area is covered by any plane.
bool Covers(std::span<const std::uint8_t> plane, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return true;
    const auto needed = static_cast<std::size_t>(rows - 1) * ContentsDump::kStride + static_cast<std::size_t>(columns);
    return columns <= ContentsDump::kStride && plane.size() >= needed;
}

} // namespace

std::string ContentsDump::PictureText(const PictureView& picture, const KeyTest& keyed)
{
    const int width = picture.width;
    const int height = picture.height;
    // Rounded up, so an odd last row or column still has chroma: a width of 5 gives 3 columns, and
    // column 4 uses number 2.
    const int chromaRows = (height + 1) / 2;
    const int chromaColumns = (width + 1) / 2;
    // Negative sizes are refused here because Covers accepts them as empty.
    if (width < 0 || height < 0 || !Covers(picture.luma, height, width)
        || !Covers(picture.cb, chromaRows, chromaColumns) || !Covers(picture.cr, chromaRows, chromaColumns))
        return {};
    std::string out;
    AppendFormatted(out, kPictureHeader, height, width);
    out += kColumnsStart;
    for (int c = 0; c < width; ++c)
        AppendFormatted(out, kColumnFormat, c);
    for (int r = 0; r < height; ++r) {
        AppendFormatted(out, kRowFormat, r);
        for (int c = 0; c < width; ++c) {
            const std::uint8_t y = picture.luma[static_cast<std::size_t>(r * kStride + c)];
            // Four luminance samples share one chroma sample: row 3, column 5 reads 1 * 352 + 2 =
            // 354.
            const auto chroma = static_cast<std::size_t>(r / 2 * kStride + c / 2);
            const std::uint8_t cr = picture.cr[chroma];
            const std::uint8_t cb = picture.cb[chroma];
            // An empty test is allowed and marks no sample.
            const bool key = keyed && keyed(y, cr, cb);
            AppendFormatted(
                out, kSampleFormat, key ? '<' : '.', unsigned { y }, unsigned { cr }, unsigned { cb }, key ? '>' : '.');
        }
    }
    return out;
}

std::string ContentsDump::StatisticsLine(
    const StreamStats& stats, const SequenceFacts& sequence, std::span<const std::int32_t> levelCounts)
{
    // The path field may fill all 256 bytes without a terminator: never printed past them.
    const std::string path = stats.path.substr(0, StreamStats::kPathBytes);
    std::string out;
    AppendFormatted(out, kStatisticsFormat, path.c_str(), stats.systemLayer, sequence.width, sequence.height,
        sequence.frameRate, sequence.frameCount, sequence.bitRate, stats.audioDelay, stats.runningTime, stats.decoded,
        stats.dropped, stats.decoderCounters[0], stats.decoderCounters[1], stats.decoderCounters[2]);
    // The counts continue the same line, so its number of columns varies with the span.
    for (const std::int32_t count : levelCounts)
        AppendFormatted(out, kLevelCountFormat, count);
    out += kLineEnd;
    return out;
}

namespace {

void AppendToFile(std::string_view path, const std::string& text)
{
    platform::fs::FileHandle file;
    // Creates the file when it is missing and keeps the contents of an existing one.
    if (file.Open(path, platform::fs::FileHandle::kGenericWrite, platform::fs::FileHandle::Disposition::OpenAlways)
        != platform::winerror::kSuccess)
        return;
    std::int64_t position = 0;
    std::size_t written = 0;
    // The write must follow a successful seek, or it would land on the text already there.
    if (file.Seek(0, platform::fs::FileHandle::Origin::End, position) == platform::winerror::kSuccess)
        (void)file.Write(text.data(), text.size(), written);
    file.Close();
}

} // namespace

void ContentsDump::Append(std::string_view path, std::uint32_t flags, const Parts& parts)
{
    if ((flags & kPicture) && parts.picture)
        AppendToFile(path, parts.picture());
    if ((flags & kStatistics) && parts.statistics) {
        // Without statistics the file is not even opened, so none is created for them.
        if (const std::optional<std::string> line = parts.statistics())
            AppendToFile(path, *line);
    }
    if ((flags & kFrameLog) && parts.frameLog)
        AppendToFile(path, parts.frameLog());
}

} // namespace video
