/*
 * Drives the frame index through its whole life: hooks fed in stream order build a table in
 * display order, queries pick pictures, GOPs and read plans from it, and the result goes to a file
 * beside the movie and is loaded back. FeedTwoGops supplies the same ten pictures to most build
 * tests, so the offsets in its comment explain the expected numbers below. A changed index is
 * written by its destructor, which is why the tests build inside temporary folders and use inner
 * scopes to force the write.
 */
#include "video/index/FrameIndex.h"

#include "AggregateWriter.h"
#include "RecordingMessageBox.h"
#include "tests/support/TempFolder.h"
#include "video/api/Status.h"
#include "video/index/FrameIndexFormat.h"
#include "video/index/IndexFileName.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace video {
namespace {

using test::RecordingMessageBox;

// Two GOPs as the parser meets them, in stream order:
//   GOP at 104 (8-byte header): I0@112 P3@200 B1@300 B2@400 P6@500 B4@600 B5@700
//   GOP at 800: I9@812 B7@900 B8@1000, sequence end code at 1100.
void FeedTwoGops(FrameIndex& index)
{
    // BeginBuild must have succeeded before this helper runs. Without the building flag the hooks
    // below would ignore their input.
    index.SetBuilding(true);
    index.OnSequenceHeader(160, 120, 1, 2500, 1000, 20, true);
    // After the sequence header even the first GOP start code is met twice.
    EXPECT_EQ(index.OnGopStart(104), status::kInvalidState);
    // The first call answers kInvalidState and the repeated call at the same offset answers 0.
    // OnGop follows only after that 0.
    EXPECT_EQ(index.OnGopStart(104), 0);
    index.OnGop(8, 0, 0, 1, 2);
    const struct {
        int type;
        std::uint32_t offset;
    } first[] = { { 1, 112 }, { 2, 200 }, { 3, 300 }, { 3, 400 }, { 2, 500 }, { 3, 600 }, { 3, 700 } };
    // The third argument is a made-up payload count, offset / 10, so a count can be traced to its
    // picture: 112 gives 11.
    for (const auto& picture : first)
        index.OnPicture(picture.type, picture.offset, static_cast<int>(picture.offset / 10));
    EXPECT_EQ(index.OnGopStart(800), status::kInvalidState); // closes the first GOP
    EXPECT_EQ(index.OnGopStart(800), 0); // met again: now the header is read
    index.OnGop(12, 0, 0, 2, 0);
    index.OnPicture(1, 812, 81);
    index.OnPicture(3, 900, 90);
    index.OnPicture(3, 1000, 100);
    // This closes the second GOP and fixes the sequence's end at 1100. The later end of stream at
    // 1104 does not move it.
    EXPECT_EQ(index.OnEndOfSequence(1100), status::kInvalidState);
    index.OnEndOfStream(1104);
}

std::vector<std::pair<std::uint32_t, std::uint8_t>> Table(const FrameIndex& index)
{
    std::vector<std::pair<std::uint32_t, std::uint8_t>> table;
    // Looks at the first sequence only; at() throws if none was recorded, which fails the test
    // instead of reading out of bounds.
    for (const PictureEntry& entry : index.Data().sequences.at(0).pictures)
        table.emplace_back(entry.offset, entry.flags);
    return table;
}

TEST(FrameIndex, BuildsTheTableInDisplayOrderWithGopMarks)
{
    testsupport::TempFolder folder; // a built index is written when destroyed
    FrameIndex index;
    ASSERT_EQ(index.BeginBuild(folder.File("movie.mpg")), 0);
    index.SetSystemStream(true);
    FeedTwoGops(index);
    // Anchors move behind the B pictures shown before them: P3 at 200 follows B1 and B2 at 300 and
    // 400. The GOP mark goes to the last picture in display order, so the second GOP's I9 carries
    // it although it came first in the stream.
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> expected = { { 112, 1 }, { 300, 3 }, { 400, 3 },
        { 200, 2 }, { 600, 3 }, { 700, 3 }, { 500, 2 | kLastOfGop }, { 900, 3 }, { 1000, 3 }, { 812, 1 | kLastOfGop } };
    EXPECT_EQ(Table(index), expected);
    const SequenceRecord& sequence = index.Data().sequences[0];
    // Each entry packs the GOP's first table index above an 8-bit header length. The second GOP
    // starts at index 7 and its first picture lies 812 - 800 = 12 bytes behind its start code.
    EXPECT_EQ(sequence.gops, (std::deque<std::uint32_t> { 8, 7 << 8 | 12 }));
    EXPECT_EQ(sequence.endOffset, 1100u);
    // The rate 2500 is stored as code 3 in the top four bits, above the width, the height shifted
    // by 12 and the 1 shifted by 24.
    EXPECT_EQ(sequence.word1, 160u | 120u << 12 | 1u << 24 | 3u << 28);
    EXPECT_EQ(sequence.word2, 1000u | 20u << 18 | 1u << 28);
    EXPECT_EQ(index.Data().pictureCount, 10u);
    // The first GOP's time code is kept; the second GOP's 2 seconds do not replace it.
    EXPECT_EQ(index.Data().firstTimeCode.seconds, 1);
    // Payload counts follow the pictures into display order.
    EXPECT_EQ(index.Data().values, (std::deque<std::uint16_t> { 11, 30, 40, 20, 60, 70, 50, 90, 100, 81 }));
    EXPECT_TRUE(index.Flags() & FrameIndex::kReadOnly);
    EXPECT_TRUE(index.Changed());

    // Complete: nothing changes any more, and a boundary after a boundary adds no mark.
    index.OnPicture(1, 2000, 5);
    EXPECT_EQ(index.OnGopStart(2100), 0);
    index.OnEndOfStream(2200);
    EXPECT_EQ(Table(index), expected);
}

TEST(FrameIndex, HooksDoNothingWhileNotBuilding)
{
    testsupport::TempFolder folder; // a built index is written when destroyed
    FrameIndex index;
    ASSERT_EQ(index.BeginBuild(folder.File("movie.mpg")), 0);
    // SetBuilding(true) is left out on purpose, so even a valid sequence header must leave no
    // record and no change.
    index.OnSequenceHeader(160, 120, 1, 2500, 1000, 20, true);
    index.OnPicture(1, 10, 0);
    EXPECT_EQ(index.OnGopStart(100), 0);
    EXPECT_EQ(index.OnEndOfSequence(200), 0);
    EXPECT_TRUE(index.Data().sequences.empty());
    EXPECT_FALSE(index.Changed());
    // A name that already has the index extension, in any case, is refused, because the index
    // would take the movie's own name.
    EXPECT_EQ(index.BeginBuild("movie.MPJ"), status::kFileError);
}

TEST(FrameIndex, PicksPicturesGopsAndLengths)
{
    testsupport::TempFolder folder; // a built index is written when destroyed
    FrameIndex index;
    ASSERT_EQ(index.BeginBuild(folder.File("movie.mpg")), 0);
    FeedTwoGops(index);
    PictureCursor cursor;
    // Negative numbers count back from the end: -1 is 10 - 1 = 9. The valid range is therefore -10
    // to 9, and the next two checks sit just outside it.
    ASSERT_EQ(index.GetPicture(-1, cursor), 0);
    EXPECT_EQ(cursor.number, 9);
    EXPECT_EQ(index.GetPicture(10, cursor), status::kFrameIndexDamaged);
    EXPECT_EQ(index.GetPicture(-11, cursor), status::kFrameIndexDamaged);

    GopAnswer gop;
    // Pictures 6 and 7 lie on either side of the GOP boundary. The start offset is the GOP's first
    // stream picture less its header length: 112 - 8 = 104 and 812 - 12 = 800.
    ASSERT_EQ(index.FindGop(6, gop), 0);
    EXPECT_EQ(gop.entryNumber, 0);
    EXPECT_EQ(index.GopStartOffset(gop), 104);
    ASSERT_EQ(index.FindGop(7, gop), 0);
    EXPECT_EQ(gop.entryNumber, 1);
    EXPECT_EQ(index.GopStartOffset(gop), 800);

    // Picture numbers are in display order, while lengths run to whatever follows in the stream.
    // Only picture 5 separates the two length modes: 812 - 700 = 112 includes the next GOP's
    // header, and 800 - 700 = 100 stops before it.
    const struct {
        std::int32_t picture;
        std::int32_t nextInStream; // -1 for none
        std::int64_t length;
        std::int64_t lengthAcrossGops;
    } cases[] = {
        { 3, 1, 100, 100 }, // P3 is followed by B1
        { 2, 6, 100, 100 }, // B2 by P6
        { 5, 9, 112, 100 }, // B5 by I9 of the next GOP, behind that GOP's 12-byte header
        { 8, -1, 100, 100 }, // B8 is ended by the sequence end code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_EQ(index.GetPicture(c.picture, cursor), 0);
        PictureCursor next;
        const std::int32_t found = index.NextInStream(cursor, cursor.offset, next);
        EXPECT_EQ(found == 0 ? next.number : -1, c.nextInStream);
        EXPECT_EQ(index.PictureLength(cursor, false), c.length);
        EXPECT_EQ(index.PictureLength(cursor, true), c.lengthAcrossGops);
    }
    // B8 is eighth in display order but has the highest offset, 1000, so it ends the stream rather
    // than picture 9.
    EXPECT_EQ(index.LastInStream(), 8);
    EXPECT_EQ(index.LastGopPictures(), 3);
}

TEST(FrameIndex, PlansTheReadsOfABPicture)
{
    testsupport::TempFolder folder; // a built index is written when destroyed
    FrameIndex index;
    ASSERT_EQ(index.BeginBuild(folder.File("movie.mpg")), 0);
    FeedTwoGops(index);
    PictureCursor cursor;
    ASSERT_EQ(index.GetPicture(4, cursor), 0);
    std::vector<ReadPlanItem> plan;
    ASSERT_EQ(index.PlanRead(plan, true, cursor), 0);
    // B4 needs P3 and P6, and P3 needs I0. B1, B2 and B5 are left out because no other picture
    // depends on them. The items stay in stream order, so P6 is read before the B4 that is shown
    // ahead of it.
    const std::vector<std::array<std::int64_t, 4>> expected = {
        // offset, GOP header, picture, length
        { 0, 0, -1, 108 }, // the stream head up to the first picture
        { 112, 104, 0, 88 }, // I0
        { 200, 104, 3, 100 }, // P3
        { 500, 104, 6, 100 }, // P6, the next anchor
        { 600, 104, 4, 100 }, // the target B4
    };
    std::vector<std::array<std::int64_t, 4>> got;
    for (const ReadPlanItem& item : plan)
        got.push_back({ item.offset, item.gopHeaderOffset, item.pictureNumber, item.length });
    EXPECT_EQ(got, expected);

    // The last picture has no anchor after it: the end code takes its place.
    ASSERT_EQ(index.GetPicture(9, cursor), 0);
    // Passing false drops the stream head item. I9 needs no reference, so only itself and the
    // four-byte end code remain, the latter numbered one past the last picture.
    ASSERT_EQ(index.PlanRead(plan, false, cursor), 0);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].offset, 812u);
    EXPECT_EQ(plan[1].offset, 1100u);
    EXPECT_EQ(plan[1].length, 4u);
    EXPECT_EQ(plan[1].pictureNumber, 10);
    EXPECT_EQ(plan[1].gopHeaderOffset, 800u);
}

class FrameIndexFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::WriteBytes(movie_, std::vector<std::uint8_t>(64, 0)); }
    void BuildAndWrite(platform::MessageBox* box = nullptr)
    {
        // The index goes out of scope at the end of this function, and that is what writes the
        // file. A box passed in must outlive the call.
        FrameIndex index(box);
        ASSERT_EQ(index.BeginBuild(movie_), 0);
        index.SetSystemStream(true);
        FeedTwoGops(index);
    }
    // Must stay the first member: the two paths below are initialised from it, in declaration
    // order.
    testsupport::TempFolder folder_;
    std::string movie_ = folder_.File("clip.mpg");
    std::string indexFile_ = folder_.File("clip.mpj");
};

TEST_F(FrameIndexFileTest, WrittenIndexLoadsBackUnchanged)
{
    FrameIndex built;
    ASSERT_EQ(built.BeginBuild(movie_), 0);
    built.SetSystemStream(true);
    FeedTwoGops(built);
    // Written explicitly because the index is still alive when the file is loaded below.
    ASSERT_EQ(built.Write(), 0);
    FrameIndex loaded;
    ASSERT_EQ(loaded.Load(movie_), 0);
    EXPECT_TRUE(loaded.Flags() & FrameIndex::kPresent);
    EXPECT_FALSE(loaded.Changed());
    EXPECT_EQ(WriteFrameIndex(loaded.Data()), WriteFrameIndex(built.Data()));
    EXPECT_EQ(loaded.Data().movieName, movie_);
    EXPECT_EQ(loaded.LastInStream(), 8);
    // The write goes through a .tmp name, which must not remain after success.
    EXPECT_FALSE(std::filesystem::exists(indexFile_ + ".tmp"));
}

TEST_F(FrameIndexFileTest, OnlyAChangedIndexIsWrittenWhenDestroyed)
{
    {
        FrameIndex untouched;
        ASSERT_EQ(untouched.BeginBuild(movie_), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(indexFile_));
    BuildAndWrite();
    EXPECT_TRUE(std::filesystem::exists(indexFile_));
}

TEST_F(FrameIndexFileTest, StaleShortAndDamagedIndexesAreNotTrusted)
{
    BuildAndWrite();
    const auto good = [this] {
        std::ifstream in(indexFile_, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    auto gopBeyondTable = good;
    // The last entry was 7, 0, 0, 12. Its low byte becomes 200, while the table has 10 pictures.
    gopBeyondTable[gopBeyondTable.size() - 4] = 200; // the last GOP starts past the picture table
    auto hugeCount = good;
    // The count sits in bytes 16 to 19, so 10 becomes 0x7F0000FF.
    hugeCount[16] = 0xFF; // value count far beyond the file
    hugeCount[19] = 0x7F;
    auto notAnIndex = good;
    notAnIndex[0] = 27;

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t status;
    } cases[] = {
        { "cut short after the fixed fields", std::vector<std::uint8_t>(good.begin(), good.begin() + 40),
            status::kFileError },
        { "value count beyond the file", hugeCount, status::kFileError },
        { "under 28 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 27), status::kNoFrameIndex },
        { "first value not 28", notAnIndex, status::kNoFrameIndex },
        { "GOP beyond the picture table", gopBeyondTable, status::kSuccess },
        { "last record cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1), status::kSuccess },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(indexFile_, c.bytes);
        FrameIndex index;
        EXPECT_EQ(index.Load(movie_), c.status);
        // Damage in the sequence records still loads with kSuccess. Callers therefore have to test
        // kPresent and not just the status.
        EXPECT_FALSE(index.Flags() & FrameIndex::kPresent);
    }

    test::WriteBytes(indexFile_, good);
    // An index older than its movie is rejected even though its bytes are good.
    std::filesystem::last_write_time(
        movie_, std::filesystem::last_write_time(indexFile_) + std::chrono::hours(1)); // the movie was replaced
    FrameIndex stale;
    EXPECT_EQ(stale.Load(movie_), status::kNoFrameIndex);
    EXPECT_FALSE(stale.Flags() & FrameIndex::kPresent);
}

TEST_F(FrameIndexFileTest, MissingFilesAndIndexMoviesHaveNoIndex)
{
    FrameIndex index;
    EXPECT_EQ(index.Load(movie_), status::kFileError); // no index beside it yet
    EXPECT_EQ(index.Load(folder_.File("gone.mpg")), status::kFileError);
    EXPECT_EQ(index.Load(indexFile_), status::kFileError);
    EXPECT_FALSE(index.Flags() & FrameIndex::kPresent);
}

TEST_F(FrameIndexFileTest, AFailedWriteIsShownAndLeavesNoFile)
{
    // A directory holding the temporary name makes opening the file fail. The message then comes
    // from the destructor inside BuildAndWrite.
    std::filesystem::create_directory(indexFile_ + ".tmp"); // nothing can be created under that name
    RecordingMessageBox box;
    BuildAndWrite(&box);
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.titles[0], "MPEG INDEX ERROR!!!");
    EXPECT_EQ(box.texts[0], "I/O error writing " + indexFile_ + "; removing...");
    EXPECT_FALSE(std::filesystem::exists(indexFile_));
}

TEST_F(FrameIndexFileTest, LongPathsGetTheirIndexBesideThem)
{
    // The full path exceeds 600 characters while each component stays near 200, within common file
    // system limits. The dot in the folder name checks that a dot before the last separator is not
    // taken for the movie's extension.
    const std::string folder = folder_.File(std::string(200, 'd') + ".x");
    std::filesystem::create_directories(folder + "/" + std::string(200, 'e'));
    const std::string movie = folder + "/" + std::string(200, 'e') + "/" + std::string(200, 'm');
    EXPECT_EQ(IndexFileName(movie), movie + ".mpj");
    test::WriteBytes(movie, std::vector<std::uint8_t>(8, 0));
    {
        FrameIndex index;
        ASSERT_EQ(index.BeginBuild(movie), 0);
        FeedTwoGops(index);
    }
    FrameIndex loaded;
    EXPECT_EQ(loaded.Load(movie), 0);
}

TEST(IndexFileName, ReplacesOrAppendsTheExtension)
{
    // Only the part behind the last dot of the file name is replaced, so clip.part.MPG keeps
    // ".part". The dots in "../movies/clip" belong to the folder, so the extension is appended
    // there.
    const struct {
        const char* movie;
        const char* index;
    } cases[] = {
        { "MOVIES\\intro.mpg", "MOVIES\\intro.mpj" },
        { "clip.part.MPG", "clip.part.mpj" },
        { "clip", "clip.mpj" },
        { "../movies/clip", "../movies/clip.mpj" },
        { "clip.MpJ", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie);
        EXPECT_EQ(IndexFileName(c.movie), c.index);
    }
}

TEST_F(FrameIndexFileTest, IndexIsReadFromAnAggregateSubFile)
{
    FrameIndex built;
    ASSERT_EQ(built.BeginBuild(movie_), 0);
    FeedTwoGops(built);
    const auto bytes = WriteFrameIndex(built.Data());
    const std::string archive = folder_.File("index.agg");
    // Sub-file 0 holds three stray bytes and sub-file 1 the index, so the loads below cover a good
    // number, one out of range and one with unusable content.
    test::WriteBytes(archive, test::BuildAggregate({ { { 1, 2, 3 }, "" }, { bytes, "" } }));
    built.SetBuilding(false);

    FrameIndex bound;
    ASSERT_EQ(bound.InitFromAggregate("clip.mpg", archive), 0);
    EXPECT_EQ(bound.Flags(), 0x1Du);
    EXPECT_EQ(bound.LoadFromAggregate(5), status::kFileError);
    ASSERT_EQ(bound.LoadFromAggregate(1), 0);
    EXPECT_EQ(WriteFrameIndex(bound.Data()), bytes);
    EXPECT_TRUE(bound.Flags() & FrameIndex::kReadOnly);
    EXPECT_EQ(bound.LoadFromAggregate(0), status::kFileError); // three bytes are no index

    FrameIndex unbound;
    EXPECT_EQ(unbound.InitFromAggregate("clip.mpg", folder_.File("none.agg")), status::kFileError);
}

} // namespace
} // namespace video
