// Seeking through the exports, on a copy of a bare video movie with several groups of pictures.
#include "AggregateWriter.h"
#include "LumaPlanes.h"
#include "TestPlatform.h"
#include "tests/support/TempFolder.h"
#include "video/api/Quilst32.h"
#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/decoder/DecodedPicture.h"
#include "video/index/FrameIndex.h"
#include "video/index/FrameIndexFormat.h"
#include "video/index/IndexBuilder.h"
#include "video/index/IndexFileName.h"
#include "video/seek/StreamSeek.h"
#include "video/stream/MpegStream.h"
#include "video/tools/DecodeLoop.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace video {
namespace {

constexpr char kFixture[] = "tests/fixtures/seek/gops_96x64.m1v";
constexpr int kPictures = 48;

template <typename T> T Field(const std::array<std::uint8_t, 64>& record, std::size_t offset)
{
    T value {};
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

class SeekExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Played pictures are due on a clock that moves on by itself, so play runs at once.
        platform_.Get().clock = std::make_unique<platform::FixedStepClock>(5);
        QstSetPlatform(&platform_.Get());
        std::filesystem::copy_file(kFixture, movie_);
        ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, nullptr, -1), 0);
    }
    void TearDown() override
    {
        MPSClose(handle_.data());
        QstSetPlatform(nullptr);
    }
    // Steps once and answers the frame number the step reports.
    std::int32_t StepFrame()
    {
        std::array<std::uint8_t, 64> info {};
        MPPStep(handle_.data(), info.data());
        return Field<std::int32_t>(info, 0);
    }

    testing_support::TestPlatform platform_ { "seekexports" };
    testsupport::TempFolder folder_;
    std::string movie_ = folder_.File("GOPS.M1V");
    std::array<std::uint8_t, 64> handle_ {};
};

TEST_F(SeekExports, SeeksExactlyAndReportsTheFrame)
{
    struct Case {
        std::int32_t frame;
        std::int32_t status;
        std::int32_t shown;
    };
    const Case cases[] = {
        { 30, status::kSuccess, 30 }, // the first seek builds the index
        { 12, status::kSuccess, 12 }, // a group start
        { 11, status::kSuccess, 11 }, // a B picture leaning on the group before
        { 47, status::kSuccess, 47 }, // the last picture
        { 100, status::kSeekPastEnd, 47 },
        { -5, status::kSuccess, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(MPSSeek(handle_.data(), c.frame), c.status);
        EXPECT_EQ(StepFrame(), c.shown);
    }
    EXPECT_EQ(StepFrame(), 1); // and play goes on from there
}

TEST_F(SeekExports, InfoDescribesThePictureOnScreen)
{
    const auto planes = test::LumaPlanes(kFixture);
    ASSERT_EQ(MPSSeek(handle_.data(), 20), 0);
    ASSERT_EQ(StepFrame(), 20);
    std::array<std::uint8_t, 64> info {};
    ASSERT_EQ(MPSGetInfo(handle_.data(), info.data()), 0);
    EXPECT_EQ(Field<std::uint16_t>(info, 0), 96);
    EXPECT_EQ(Field<std::uint16_t>(info, 2), 64);
    EXPECT_EQ(Field<std::uint16_t>(info, 4), 2500);
    EXPECT_EQ(Field<std::int32_t>(info, 8), kPictures); // from the complete index
    EXPECT_EQ(Field<std::int32_t>(info, 12), 20);
    EXPECT_EQ(Field<std::uint16_t>(info, 16), 3); // picture 20 is a B picture
    const auto* luma = Field<const std::uint8_t*>(info, 24);
    ASSERT_NE(luma, nullptr);
    EXPECT_TRUE(std::equal(planes[20].begin(), planes[20].begin() + 96, luma));
    EXPECT_NE(Field<const std::uint8_t*>(info, 32), nullptr);
    EXPECT_NE(Field<const std::uint8_t*>(info, 40), nullptr);
    EXPECT_EQ(MPSGetInfo(handle_.data(), nullptr), status::kBadArgument);
}

TEST_F(SeekExports, IndexIsWrittenAtCloseAndReadBackAtTheNextOpen)
{
    ASSERT_EQ(MPSSeek(handle_.data(), 9), 0);
    const std::string index = IndexFileName(movie_);
    EXPECT_FALSE(std::filesystem::exists(index));
    ASSERT_EQ(MPSClose(handle_.data()), 0);
    ASSERT_TRUE(std::filesystem::exists(index));
    const auto written = std::filesystem::last_write_time(index);
    const auto size = std::filesystem::file_size(index);

    ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, nullptr, -1), 0);
    ASSERT_EQ(MPSSeek(handle_.data(), 40), 0);
    EXPECT_EQ(StepFrame(), 40);
    ASSERT_EQ(MPSClose(handle_.data()), 0);
    // Read, not rebuilt: an unchanged index is not written again.
    EXPECT_EQ(std::filesystem::last_write_time(index), written);
    EXPECT_EQ(std::filesystem::file_size(index), size);
}

TEST_F(SeekExports, ChoppedStreamEndsUntilTheNextSeek)
{
    ASSERT_EQ(MPSSeek(handle_.data(), 5), 0);
    ASSERT_EQ(StepFrame(), 5);
    EXPECT_EQ(MPSChopStream(handle_.data(), 0), 0);
    std::array<std::uint8_t, 64> info {};
    // The decoder meets a pack start code in the video data: the chopped stream's end.
    EXPECT_EQ(MPPStep(handle_.data(), info.data()), status::kPackInVideo);
    EXPECT_EQ(MPSSeek(handle_.data(), 3), 0);
    EXPECT_EQ(StepFrame(), 3);
}

TEST_F(SeekExports, PhysicalSeekRestartsAtTheOffsetAndNumbersFromZero)
{
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(ReadWholeFile(kFixture, stream));
    const auto planes = test::LumaPlanes(kFixture);
    ASSERT_EQ(MPSSeek(handle_.data(), 5), 0); // builds the index
    // The sequence header in front of the group that starts with picture 24.
    constexpr std::uint32_t kThirdSequenceHeader = 19136;
    ASSERT_EQ(stream.at(kThirdSequenceHeader + 3), 0xB3);
    ASSERT_GE(MPSSeekPhysical(handle_.data(), kThirdSequenceHeader), 0);
    // Within a few pictures (the B pictures of the open group lack their earlier reference) the
    // picture of frame 24 of the movie is on screen, numbered from the new start.
    bool found = false;
    for (int n = 0; n < 4 && !found; ++n) {
        const std::int32_t frame = StepFrame();
        std::array<std::uint8_t, 64> info {};
        ASSERT_EQ(MPSGetInfo(handle_.data(), info.data()), 0);
        const auto* luma = Field<const std::uint8_t*>(info, 24);
        found = luma && std::equal(planes[24].begin(), planes[24].begin() + 96, luma);
        if (found) {
            EXPECT_LE(frame, 3); // counted from the new start, not as picture 24
        }
    }
    EXPECT_TRUE(found);
    // The index no longer matches the stream's numbers: closing does not write it.
    MPSClose(handle_.data());
    EXPECT_FALSE(std::filesystem::exists(IndexFileName(movie_)));
}

TEST_F(SeekExports, DumpsAMacroblockOfTheFrame)
{
    const std::vector<std::uint8_t> picture20 = test::LumaPlanes(kFixture)[20]; // 96 samples a row
    static std::vector<std::string> lines;
    lines.clear();
    const QstDumpLineFn collect = [](void*, std::uint32_t user, const char* text) {
        EXPECT_EQ(user, 77u);
        lines.emplace_back(text);
    };
    // Macroblock 7 of a picture 6 macroblocks wide: the second row, the second column.
    ASSERT_EQ(MPSDumpMacroBlock(handle_.data(), 20, 7, reinterpret_cast<void*>(collect), 77), 0);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "Dumping for frame 20 macroblock 7");
    EXPECT_EQ(lines[1], "Picture Block - Lum");
    EXPECT_EQ(lines[18], "OUT1: Cr0 Cr1 Cr2 Cr3  Cr4 Cr5 Cr6 Cr7   Cb0 Cb1 Cb2 Cb3  Cb4 Cb5 Cb6 Cb7");
    for (int y = 0; y < 16; ++y) {
        SCOPED_TRACE(y);
        std::array<int, 17> values {};
        ASSERT_EQ(
            std::sscanf(lines[2 + y].c_str(), "OUT%d: %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &values[0],
                &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8],
                &values[9], &values[10], &values[11], &values[12], &values[13], &values[14], &values[15], &values[16]),
            17);
        EXPECT_EQ(values[0], y);
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(values[1 + x], picture20[(16 + y) * 96 + 16 + x]) << x;
    }
    EXPECT_EQ(lines[19].rfind("OUT0: ", 0), 0u);
    // 24 macroblocks in all: the 25th is not there.
    EXPECT_EQ(MPSDumpMacroBlock(handle_.data(), 20, 24, nullptr, 0), status::kBadArgument);
}

TEST_F(SeekExports, BitmapOfAFrameIsTheBitmapOfThatFrameOnScreen)
{
    std::vector<std::uint8_t> direct(32 * 24 * 3);
    std::vector<std::uint8_t> viaSeek(direct.size());
    ASSERT_EQ(MPSGetBitmap(handle_.data(), 1, 32, 24, direct.data(), 33), 0);
    ASSERT_EQ(MPSSeek(handle_.data(), 33), 0);
    ASSERT_EQ(StepFrame(), 33);
    ASSERT_EQ(MPPGetCurrentBitmap(handle_.data(), 1, 32, 24, viaSeek.data()), 0);
    EXPECT_EQ(direct, viaSeek);
    ASSERT_EQ(MPSGetBitmap(handle_.data(), 1, 32, 24, viaSeek.data(), 2), 0);
    EXPECT_NE(direct, viaSeek);
}

TEST_F(SeekExports, UpcodingChecksTheVersionAndReportsAMissingLibrary)
{
    std::uint32_t version = 2;
    EXPECT_EQ(MPSUpcodeFrame(handle_.data(), 10, 1, 2, &version), status::kUnsupportedVersion);
    version = 0;
    // No auxiliary library lies beside this program.
    EXPECT_EQ(MPSUpcodeFrame(handle_.data(), 10, 1, 2, &version), status::kBadArgument);
    EXPECT_EQ(version, 1u);
    EXPECT_EQ(MPSUpcodeFrame(handle_.data(), 10, 1, 2, nullptr), status::kBadArgument);
    int dummy = 0;
    EXPECT_EQ(MPSUpcodeFree(handle_.data(), &dummy), 0);
}

// Pictures decoded for seeks and backward steps so far in the open session.
std::uint32_t SeekSteps(void* handle)
{
    const MpegStream* stream = SessionHandle::Stream(handle);
    return stream && stream->seek ? stream->seek->Ports().StepsTaken() : 0;
}

TEST_F(SeekExports, PlaysBackwardFromTheFrameSought)
{
    const auto planes = test::LumaPlanes(kFixture);
    ASSERT_EQ(MPSSeek(handle_.data(), 20), 0);
    const std::uint32_t before = SeekSteps(handle_.data());
    ASSERT_EQ(MPPSetPlaySpeed(handle_.data(), -100, 9999), 0);
    std::vector<std::int32_t> frames;
    std::vector<std::int32_t> wrongPicture;
    std::int32_t worked = 0;
    for (int call = 0; call < 2000 && (worked & 0xFFFF) != 0x12 && worked >= 0; ++call) {
        std::array<std::uint8_t, 64> info {};
        worked = MPSWork(handle_.data(), info.data());
        if (worked == 0x000F0103 || worked == 0x000F010B)
            frames.push_back(Field<std::int32_t>(info, 0));
        if (worked != 0x000F0103)
            continue;
        // Each picture shown is rebuilt whole, also from pictures held since an earlier step.
        std::array<std::uint8_t, 64> record {};
        ASSERT_EQ(MPSGetInfo(handle_.data(), record.data()), 0);
        const auto* luma = Field<const std::uint8_t*>(record, 24);
        const std::vector<std::uint8_t>& plane = planes[static_cast<std::size_t>(frames.back())];
        if (!luma || !std::equal(plane.begin(), plane.begin() + 96, luma))
            wrongPicture.push_back(frames.back());
    }
    EXPECT_TRUE(wrongPicture.empty()) << wrongPicture.size() << " frames showed another picture";
    // Rebuilt from the group's start each time, the 20 pictures would take 71 decodes here; the
    // references and pictures kept from the steps before leave fewer than two per picture.
    EXPECT_LT(SeekSteps(handle_.data()) - before, 2 * frames.size());
    std::vector<std::int32_t> expected;
    for (std::int32_t frame = 19; frame >= 0; --frame)
        expected.push_back(frame);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(worked, status::kEndOfStream);
}

// A seek near the picture on screen starts from the pictures still held instead of the group's
// start, and lands on the same picture as a seek from a fresh open.
TEST_F(SeekExports, NearSeekReusesHeldPictures)
{
    const auto planes = test::LumaPlanes(kFixture);
    ASSERT_EQ(MPSSeek(handle_.data(), 47), 0); // builds the whole index
    ASSERT_EQ(MPSClose(handle_.data()), 0);
    struct Case {
        std::int32_t from;
        std::int32_t to;
    };
    const Case cases[] = { { 30, 31 }, { 30, 33 }, { 31, 30 }, { 20, 23 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, nullptr, -1), 0);
        ASSERT_EQ(MPSSeek(handle_.data(), c.to), 0);
        const std::uint32_t cold = SeekSteps(handle_.data());
        ASSERT_EQ(MPSClose(handle_.data()), 0);

        ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, nullptr, -1), 0);
        ASSERT_EQ(MPSSeek(handle_.data(), c.from), 0);
        ASSERT_EQ(StepFrame(), c.from);
        const std::uint32_t before = SeekSteps(handle_.data());
        ASSERT_EQ(MPSSeek(handle_.data(), c.to), 0);
        EXPECT_LT(SeekSteps(handle_.data()) - before, cold);
        ASSERT_EQ(StepFrame(), c.to);
        std::array<std::uint8_t, 64> info {};
        ASSERT_EQ(MPSGetInfo(handle_.data(), info.data()), 0);
        const auto* luma = Field<const std::uint8_t*>(info, 24);
        ASSERT_NE(luma, nullptr);
        const std::vector<std::uint8_t>& plane = planes[static_cast<std::size_t>(c.to)];
        for (std::size_t y = 0; y < 64; ++y)
            EXPECT_TRUE(std::equal(plane.begin() + static_cast<long>(y * 96),
                plane.begin() + static_cast<long>(y * 96 + 96), luma + y * DecodedPicture::kStride))
                << "row " << y << " of the picture of the frame sought";
        ASSERT_EQ(MPSClose(handle_.data()), 0);
    }
    ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, nullptr, -1), 0);
}

TEST_F(SeekExports, IndexFromAnAggregateSubFileIsUsedAndNeverWritten)
{
    MPSClose(handle_.data());
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(ReadWholeFile(kFixture, stream));
    FrameIndex built;
    ASSERT_EQ(built.BeginBuild(folder_.File("scan.m1v")), 0);
    ASSERT_TRUE(IndexBuilder(built).Build(stream, nullptr));
    built.ClearChanged();
    const std::string archive = folder_.File("INDEXES.AGG");
    test::WriteBytes(
        archive, test::BuildAggregate({ { { 1, 2, 3, 4, 5, 6, 7, 8 }, "" }, { WriteFrameIndex(built.Data()), "" } }));
    struct Case {
        std::int32_t subfile;
        bool exact;
    };
    for (const Case c : { Case { 1, true }, Case { 0, false }, Case { 7, false } }) {
        SCOPED_TRACE(c.subfile);
        ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, archive.c_str(), c.subfile), 0);
        // A damaged or missing sub-file is refused and the seek goes by byte position.
        EXPECT_EQ(MPSSeek(handle_.data(), 30), 0);
        const std::int32_t frame = StepFrame();
        if (c.exact) {
            EXPECT_EQ(frame, 30);
        }
        ASSERT_EQ(MPSClose(handle_.data()), 0);
        EXPECT_FALSE(std::filesystem::exists(IndexFileName(movie_)));
    }
}

// A physical seek with a sub-file number binds the index to that sub-file, which indexes the
// movie from the new start: seeks after it are exact again, in the new numbers.
TEST_F(SeekExports, PhysicalSeekBindsTheAggregateSubFileGiven)
{
    MPSClose(handle_.data());
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(ReadWholeFile(kFixture, whole));
    // The sequence header in front of the group that starts with picture 24.
    constexpr std::uint32_t kThirdSequenceHeader = 19136;
    const std::vector<std::uint8_t> tail(whole.begin() + kThirdSequenceHeader, whole.end());
    const std::string tailMovie = folder_.File("tail.m1v");
    test::WriteBytes(tailMovie, tail);
    const auto tailPlanes = test::LumaPlanes(tailMovie);
    const auto indexOf = [this](const std::vector<std::uint8_t>& stream, const char* name) {
        FrameIndex built;
        EXPECT_EQ(built.BeginBuild(folder_.File(name)), 0);
        EXPECT_TRUE(IndexBuilder(built).Build(stream, nullptr));
        built.ClearChanged();
        return WriteFrameIndex(built.Data());
    };
    const std::string archive = folder_.File("INDEXES.AGG");
    test::WriteBytes(
        archive, test::BuildAggregate({ { indexOf(whole, "whole.m1v"), "" }, { indexOf(tail, "tail.m1v"), "" } }));

    ASSERT_EQ(MPSOpenAtOffsetNew(handle_.data(), movie_.c_str(), 0, 0, archive.c_str(), 0), 0);
    ASSERT_EQ(MPSSeek(handle_.data(), 5), 0);
    ASSERT_EQ(StepFrame(), 5);
    ASSERT_GE(MPSSeekPhysicalNew(handle_.data(), kThirdSequenceHeader, 1), 0);
    constexpr std::int32_t kTarget = 15;
    ASSERT_EQ(MPSSeek(handle_.data(), kTarget), 0);
    EXPECT_EQ(StepFrame(), kTarget);
    std::array<std::uint8_t, 64> info {};
    ASSERT_EQ(MPSGetInfo(handle_.data(), info.data()), 0);
    EXPECT_EQ(Field<std::int32_t>(info, 8), static_cast<std::int32_t>(tailPlanes.size()))
        << "the count of the sub-file's index";
    const auto* luma = Field<const std::uint8_t*>(info, 24);
    ASSERT_NE(luma, nullptr);
    EXPECT_TRUE(std::equal(tailPlanes[kTarget].begin(), tailPlanes[kTarget].begin() + 96, luma));
    ASSERT_EQ(MPSClose(handle_.data()), 0);
    EXPECT_FALSE(std::filesystem::exists(IndexFileName(movie_)));
}

TEST(SeekExportsSystemStream, SeeksByBytePositionAndPlaysOn)
{
    testing_support::TestPlatform platform { "seeksystem" };
    QstSetPlatform(&platform.Get());
    std::array<std::uint8_t, 64> handle {};
    ASSERT_EQ(MPSOpenAtOffsetNew(handle.data(), "tests/fixtures/demux/av352x240.mpg", 0, 0, nullptr, -1), 0);
    std::array<std::uint8_t, 64> info {};
    for (const std::int32_t frame : { 20, 3, 1000, 0 }) {
        SCOPED_TRACE(frame);
        EXPECT_GE(MPSSeek(handle.data(), frame), 0);
        EXPECT_GE(MPPStep(handle.data(), info.data()), 0);
    }
    ASSERT_EQ(MPSGetInfo(handle.data(), info.data()), 0);
    EXPECT_EQ(Field<std::uint16_t>(info, 0), 352);
    EXPECT_GT(Field<std::int32_t>(info, 8), 0); // an estimated frame count
    EXPECT_EQ(MPSClose(handle.data()), 0);
    QstSetPlatform(nullptr);
}

TEST(SeekExportsWithoutMovie, AnswerNotOpen)
{
    std::array<std::uint8_t, 64> handle {};
    std::array<std::uint8_t, 64> info {};
    EXPECT_EQ(MPSSeek(handle.data(), 3), status::kNotOpen);
    EXPECT_EQ(MPSGetInfo(handle.data(), info.data()), status::kNotOpen);
    EXPECT_EQ(MPSChopStream(handle.data(), 0), status::kNotOpen);
    EXPECT_EQ(MPSSeekPhysical(handle.data(), 0), status::kNotOpen);
    EXPECT_EQ(MPSDumpMacroBlock(handle.data(), 0, 0, nullptr, 0), status::kNotOpen);
    EXPECT_EQ(MPSGetBitmap(handle.data(), 1, 8, 8, info.data(), 0), status::kNotOpen);
    EXPECT_EQ(MPSUpcodeFrame(handle.data(), 0, 0, 0, nullptr), status::kNotOpen);
    EXPECT_EQ(MPSUpcodeFree(handle.data(), nullptr), status::kNotOpen);
    EXPECT_EQ(MPSClose(handle.data()), status::kNotOpen);
}

} // namespace
} // namespace video
