/*
 * Builds a frame index from a hand-made MPEG-1 stream and checks the picture table, GOP records,
 * packed sequence header and time code. PutStartCode and PutBits lay headers into a zeroed buffer
 * at fixed offsets, so the expected values can be read off TwoGopStream. The same stream is then
 * built under a dialog that cancels, and the progress text is checked on its own.
 */
#include "video/index/IndexBuilder.h"

#include "platform/progress/CancellingProgressDialog.h"
#include "tests/support/TempFolder.h"
#include "video/index/FrameIndex.h"
#include "video/index/IndexProgress.h"
#include "video/index/IndexProgressText.h"

#include <gtest/gtest.h>

namespace video {
namespace {

// Writes header fields most significant bit first at a byte position of a stream.
void PutBits(
    std::vector<std::uint8_t>& stream, std::size_t at, std::initializer_list<std::pair<std::uint32_t, int>> fields)
{
    // Bits are only ORed in, so the target must still be zero. The sizes 160 and 120, in 12 bits
    // each, give the bytes 0A 00 78.
    std::size_t bit = at * 8;
    for (const auto& [value, count] : fields)
        for (int n = count - 1; n >= 0; --n, ++bit)
            if (value >> n & 1)
                stream[bit / 8] |= static_cast<std::uint8_t>(0x80 >> bit % 8);
}

void PutStartCode(std::vector<std::uint8_t>& stream, std::size_t at, std::uint8_t code)
{
    // The two zero bytes that open the prefix are not written: they are there because the stream
    // starts zeroed.
    stream[at + 2] = 1;
    stream[at + 3] = code;
}

// A 160x120 stream at 25 pictures a second with two GOPs: at 100 I0 P3 B1 B2 P6 B4 B5 and at 800
// I9 B7 B8, then the sequence end code at 1100.
std::vector<std::uint8_t> TwoGopStream()
{
    std::vector<std::uint8_t> stream(1104, 0);
    PutStartCode(stream, 0, 0xB3);
    PutBits(stream, 4, { { 160, 12 }, { 120, 12 }, { 1, 4 }, { 3, 4 }, { 1000, 18 }, { 1, 1 }, { 20, 10 }, { 1, 1 } });
    for (const auto& [at, seconds] : { std::pair<std::size_t, std::uint32_t> { 100, 1 }, { 800, 2 } }) {
        PutStartCode(stream, at, 0xB8);
        PutBits(stream, at + 4, { { 0, 1 }, { 0, 5 }, { 0, 6 }, { 1, 1 }, { seconds, 6 }, { 2, 6 } });
    }
    const std::pair<std::size_t, std::uint32_t> pictures[] = { { 112, 1 }, { 200, 2 }, { 300, 3 }, { 400, 3 },
        { 500, 2 }, { 600, 3 }, { 700, 3 }, { 812, 1 }, { 900, 3 }, { 1000, 3 } };
    for (const auto& [at, type] : pictures) {
        PutStartCode(stream, at, 0x00);
        // The ten bits before the type are zero in each picture, so the display order has to
        // follow from the coding types and the stream order.
        PutBits(stream, at + 4, { { 0, 10 }, { type, 3 } });
    }
    PutStartCode(stream, 1100, 0xB7);
    return stream;
}

TEST(IndexBuilder, IndexesEveryPictureOfAStream)
{
    testsupport::TempFolder folder;
    FrameIndex index;
    ASSERT_EQ(index.BeginBuild(folder.File("movie.m1v")), 0);
    ASSERT_TRUE(IndexBuilder(index).Build(TwoGopStream(), nullptr));
    const SequenceRecord& sequence = index.Data().sequences.at(0);
    std::vector<std::pair<std::uint32_t, int>> table;
    for (const PictureEntry& entry : sequence.pictures)
        table.emplace_back(entry.offset, entry.flags);
    // In display order the P at 200 comes after the B pictures at 300 and 400. The low bits hold
    // the type (1 I, 2 P, 3 B), and 4 is added on the last picture of each GOP: 2 + 4 = 6 at 500,
    // 1 + 4 = 5 at 812.
    const std::vector<std::pair<std::uint32_t, int>> expected = { { 112, 1 }, { 300, 3 }, { 400, 3 }, { 200, 2 },
        { 600, 3 }, { 700, 3 }, { 500, 6 }, { 900, 3 }, { 1000, 3 }, { 812, 5 } };
    EXPECT_EQ(table, expected);
    // The low part is the distance from GOP header to first picture, 112 - 100 = 812 - 800 = 12.
    // Above it stands the GOP's first display number, 7 after the seven pictures of the first GOP.
    EXPECT_EQ(sequence.gops, (std::deque<std::uint32_t> { 12, 7 << 8 | 12 }));
    EXPECT_EQ(sequence.word1, 160u | 120u << 12 | 1u << 24 | 3u << 28);
    EXPECT_EQ(sequence.word2, 1000u | 20u << 18 | 1u << 28);
    EXPECT_EQ(sequence.endOffset, 1100u);
    EXPECT_EQ(index.Data().firstTimeCode.seconds, 1);
    EXPECT_EQ(index.Data().firstTimeCode.pictures, 2);
    EXPECT_TRUE(index.Flags() & FrameIndex::kReadOnly);
}

TEST(IndexBuilder, StopsWhenTheDialogIsCancelled)
{
    testsupport::TempFolder folder;
    platform::CancellingProgressDialog dialog(3);
    FrameIndex index;
    ASSERT_EQ(index.BeginBuild(folder.File("movie.m1v")), 0);
    {
        IndexProgress progress(dialog, "movie.m1v", kIndexToEnd);
        EXPECT_FALSE(IndexBuilder(index).Build(TwoGopStream(), &progress));
    }
    // What was indexed before the cancel stays in the data, but the index does not get the
    // read-only flag that a finished build sets.
    EXPECT_EQ(index.Data().pictureCount, 4u);
    EXPECT_FALSE(index.Flags() & FrameIndex::kReadOnly);
    ASSERT_FALSE(dialog.Texts().empty());
    EXPECT_EQ(dialog.Texts().front(), kIndexProgressHeading);
    EXPECT_EQ(dialog.Texts().back(), "movie.m1v\n\nOn Frame:     3    Going to: END");
}

TEST(IndexProgressText, ShortensLongPathsAndStaysWithinItsBuffer)
{
    const std::string longPath = "C:\\" + std::string(300, 'd') + "\\MOVIES\\INTRO.MPG";
    const struct {
        std::string path;
        std::int32_t current;
        std::int32_t target;
        std::string text;
    } cases[] = {
        { "MOVIES\\INTRO.MPG", 7, 120, "MOVIES\\INTRO.MPG\n\nOn Frame:     7    Going to:   120" },
        { longPath, 12, kIndexToEnd,
            "..." + longPath.substr(longPath.size() - 40) + "\n\nOn Frame:    12    Going to: END" },
        { std::string(40, 'p'), -1, 5, std::string(40, 'p') + "\n\nOn Frame:    -1    Going to:     5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IndexProgressText(c.path, c.current, c.target), c.text);
    }
    // The path shrinks to 3 + 40 characters; with 2 line breaks and 44 for the labels and two
    // ten-digit numbers that makes 89.
    EXPECT_LE(IndexProgressText(longPath, 2147483646, 2147483646).size(), 127u);
}

} // namespace
} // namespace video
