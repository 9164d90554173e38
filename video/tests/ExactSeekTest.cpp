// Seeks through the real decoder on the seek fixtures: every picture reached by a seek must be the
// picture of that number in a plain decoding of the whole stream.
#include "video/seek/ExactSeek.h"

#include "platform/progress/CancellingProgressDialog.h"
#include "tests/support/TempFolder.h"
#include "video/api/Status.h"
#include "video/index/FrameIndexFormat.h"
#include "video/index/IndexBuilder.h"
#include "video/index/IndexFileName.h"
#include "video/seek/SeekPorts.h"
#include "video/tests/DecoderFixtures.h"
#include "video/tools/DecodeLoop.h"
#include "video/tools/SeekDecoder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace video {
namespace {

using test::PicturePlanes;

const std::string kFixtures = "tests/fixtures/seek/";

// A picture's planes cropped to its size, as qstdecode writes them.
std::vector<std::vector<std::uint8_t>> DecodeWhole(std::span<const std::uint8_t> stream)
{
    std::vector<std::vector<std::uint8_t>> pictures;
    EXPECT_EQ(
        DecodeStream(stream, true,
            [&](const DecodedPicture& picture, int w, int h) { pictures.push_back(PicturePlanes(picture, w, h)); }),
        0u);
    return pictures;
}

// A fixture copied into the test's folder, so that its index is written there.
class SeekFixture {
public:
    SeekFixture(const testsupport::TempFolder& folder, const std::string& name)
        : path(folder.File(name))
    {
        std::filesystem::copy_file(kFixtures + name, path);
        EXPECT_TRUE(ReadWholeFile(path, stream));
        whole = DecodeWhole(stream);
    }
    std::string path;
    std::vector<std::uint8_t> stream;
    std::vector<std::vector<std::uint8_t>> whole;
};

// Seeks and answers the seek's status; `shown` receives the picture shown by the next step.
std::int32_t SeekAndShow(
    SeekDecoder& decoder, std::int32_t frame, std::vector<std::uint8_t>& shown, std::int32_t* number = nullptr)
{
    const std::int32_t sought = decoder.Seek(frame);
    const DecodedPicture* picture = nullptr;
    decoder.Next(picture);
    shown.clear();
    if (picture) {
        shown = PicturePlanes(*picture, decoder.Decoder().State().width, decoder.Decoder().State().height);
        if (number)
            *number = picture->frameNumber;
    }
    return sought;
}

// After an approximate seek the decoder has passed an anchor, so one of the next few pictures
// shown is whole: the number of the first that matches the plain decoding, or -1.
int WholePictureWithin(SeekDecoder& decoder, const SeekFixture& fixture, std::vector<std::uint8_t> shown, int steps)
{
    for (int step = 0; step < steps; ++step) {
        const auto found = std::find(fixture.whole.begin(), fixture.whole.end(), shown);
        if (found != fixture.whole.end())
            return static_cast<int>(found - fixture.whole.begin());
        const DecodedPicture* picture = nullptr;
        decoder.Next(picture);
        if (picture)
            shown = PicturePlanes(*picture, decoder.Decoder().State().width, decoder.Decoder().State().height);
    }
    return -1;
}

// The index a scan of the whole stream builds: what an index extended piece by piece must equal.
FrameIndexData ScannedIndex(const SeekFixture& fixture)
{
    FrameIndex index;
    EXPECT_EQ(index.BeginBuild(fixture.path + ".scan"), 0);
    EXPECT_TRUE(IndexBuilder(index).Build(fixture.stream, nullptr));
    FrameIndexData data = index.Data();
    index.ClearChanged();
    return data;
}

TEST(ExactSeek, ExtendsTheIndexGroupByGroupAndLandsOnEveryTarget)
{
    for (const char* name : { "gops_96x64.m1v", "anchors_64x48.m1v" }) {
        SCOPED_TRACE(name);
        testsupport::TempFolder folder;
        SeekFixture fixture(folder, name);
        const auto count = static_cast<std::int32_t>(fixture.whole.size());
        {
            SeekDecoder decoder(fixture.stream, fixture.path, nullptr, nullptr);
            decoder.Session().runToEndBytes = 0; // stop at the first group boundary past the target
            ASSERT_EQ(decoder.Open(), 0);
            std::vector<std::uint8_t> shown;
            std::int32_t number = -1;
            // Forward in steps that each extend the index, then back and across.
            for (const std::int32_t target : { 7, 8, 20, count - 1, 13, 0, 11, 12 }) {
                SCOPED_TRACE(target);
                ASSERT_EQ(SeekAndShow(decoder, target, shown, &number), 0);
                EXPECT_EQ(number, target);
                EXPECT_TRUE(shown == fixture.whole[static_cast<std::size_t>(target)]);
                if (target == 7) {
                    EXPECT_FALSE(IndexComplete(*decoder.Index())); // built only as far as needed
                }
            }
            EXPECT_EQ(IndexedPictures(*decoder.Index()), count);
        }
        // Written when the decoder was destroyed, and equal to one built in a single pass: no
        // picture was recorded twice or lost where one extension took over from the last.
        std::ifstream in(IndexFileName(fixture.path), std::ios::binary);
        const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        FrameIndexData written;
        ASSERT_EQ(ReadFrameIndex(bytes, written), IndexReadResult::Ok);
        const FrameIndexData scanned = ScannedIndex(fixture);
        ASSERT_EQ(written.sequences.size(), 1u);
        const auto& ours = written.sequences[0];
        const auto& theirs = scanned.sequences.at(0);
        ASSERT_EQ(ours.pictures.size(), theirs.pictures.size());
        for (std::size_t n = 0; n < ours.pictures.size(); ++n) {
            EXPECT_EQ(ours.pictures[n].offset, theirs.pictures[n].offset) << n;
            EXPECT_EQ(ours.pictures[n].flags, theirs.pictures[n].flags) << n;
        }
        EXPECT_EQ(ours.gops, theirs.gops);
        EXPECT_EQ(ours.endOffset, theirs.endOffset);
    }
}

TEST(ExactSeek, PastTheEndShowsTheLastPicture)
{
    testsupport::TempFolder folder;
    SeekFixture fixture(folder, "gops_96x64.m1v");
    SeekDecoder decoder(fixture.stream, fixture.path, nullptr, nullptr);
    ASSERT_EQ(decoder.Open(), 0);
    std::vector<std::uint8_t> shown;
    std::int32_t number = -1;
    EXPECT_EQ(SeekAndShow(decoder, 1000, shown, &number), status::kSeekPastEnd);
    EXPECT_EQ(number, 47);
    EXPECT_TRUE(shown == fixture.whole.back());
    // A negative frame counts as 0.
    EXPECT_EQ(SeekAndShow(decoder, -5, shown, &number), 0);
    EXPECT_TRUE(shown == fixture.whole.front());
}

TEST(ExactSeek, DamagedIndexFileIsRebuilt)
{
    testsupport::TempFolder folder;
    SeekFixture fixture(folder, "gops_96x64.m1v");
    {
        // A sound header, then a sequence record claiming far more pictures than the file holds.
        std::ofstream out(IndexFileName(fixture.path), std::ios::binary);
        const std::uint8_t bytes[] = { 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0, 1,
            0, 0, 0, 0, 0, 0x60, 0x00, 0x04, 0x30, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0 };
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    {
        SeekDecoder decoder(fixture.stream, fixture.path, nullptr, nullptr);
        ASSERT_EQ(decoder.Open(), 0);
        std::vector<std::uint8_t> shown;
        ASSERT_EQ(SeekAndShow(decoder, 30, shown), 0);
        EXPECT_TRUE(shown == fixture.whole[30]);
    }
    std::ifstream in(IndexFileName(fixture.path), std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
    FrameIndexData written;
    ASSERT_EQ(ReadFrameIndex(bytes, written), IndexReadResult::Ok);
    EXPECT_EQ(written.sequences.at(0).pictures.size(), 48u);
}

TEST(ExactSeek, CancelledBuildFallsBackToAnApproximateSeek)
{
    testsupport::TempFolder folder;
    SeekFixture fixture(folder, "gops_96x64.m1v");
    platform::CancellingProgressDialog dialog(3);
    SeekDecoder decoder(fixture.stream, fixture.path, &dialog, nullptr);
    ASSERT_EQ(decoder.Open(), 0);
    std::vector<std::uint8_t> shown;
    EXPECT_EQ(SeekAndShow(decoder, 40, shown), 0);
    EXPECT_TRUE(decoder.Options() & SeekPorts::kNoExactSeek);
    EXPECT_FALSE(decoder.GetSeeker().ExactAllowed());
    ASSERT_GE(dialog.Texts().size(), 2u);
    EXPECT_EQ(dialog.Texts()[0], "Creating Index for Exact Seeking For:");
    EXPECT_GE(WholePictureWithin(decoder, fixture, shown, 3), 0);
}

TEST(ExactSeek, DecodeErrorWhileBuildingDropsTheIndex)
{
    testsupport::TempFolder folder;
    SeekFixture fixture(folder, "gops_96x64.m1v");
    // A slice of the fifth picture in the stream with quantiser scale 0: the decoder refuses it.
    std::vector<std::uint8_t> broken = fixture.stream;
    int pictures = 0;
    for (std::size_t at = 0; at + 4 < broken.size(); ++at) {
        if (broken[at] != 0 || broken[at + 1] != 0 || broken[at + 2] != 1)
            continue;
        if (broken[at + 3] == 0)
            ++pictures;
        if (pictures == 5 && broken[at + 3] == 1) {
            broken[at + 4] &= 0x07;
            break;
        }
    }
    {
        SeekDecoder decoder(broken, fixture.path, nullptr, nullptr);
        ASSERT_EQ(decoder.Open(), 0);
        std::vector<std::uint8_t> shown;
        EXPECT_EQ(decoder.Seek(30), 0);
        EXPECT_EQ(decoder.Index(), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(IndexFileName(fixture.path)));
}

TEST(ApproximateSeek, WithoutAnIndexLandsInProportionOnAWholePicture)
{
    testsupport::TempFolder folder;
    SeekFixture fixture(folder, "gops_96x64.m1v");
    // A movie named like an index file has no index: every seek is approximate.
    const std::string path = folder.File("movie.mpj");
    SeekDecoder decoder(fixture.stream, path, nullptr, nullptr);
    ASSERT_EQ(decoder.Open(), 0);
    ASSERT_EQ(decoder.Index(), nullptr);
    // Byte positions follow the target, so a later target lands later.
    std::vector<std::uint8_t> shown;
    int previous = -1;
    for (const std::int32_t target : { 5, 30 }) {
        SCOPED_TRACE(target);
        EXPECT_EQ(SeekAndShow(decoder, target, shown), 0);
        const int landed = WholePictureWithin(decoder, fixture, shown, 3);
        EXPECT_GT(landed, previous);
        previous = landed;
    }
}

} // namespace
} // namespace video
