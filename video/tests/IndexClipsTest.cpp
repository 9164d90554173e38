// Indexes real clips and checks the result against what an independent decoder reports; then
// stores the indexes in one aggregate archive and reads each back from it.
#include "AggregateWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "video/index/FrameIndex.h"
#include "video/index/FrameIndexFormat.h"
#include "video/index/IndexBuilder.h"

#include <gtest/gtest.h>

namespace video {
namespace {

struct Clip {
    const char* file;
    const char* displayTypes; // from ffprobe
    std::uint32_t rateCode;
};

constexpr Clip kClips[] = {
    { "clip_a.m1v", "IBBPBBIBBPBI", 3 },
    { "clip_b.m1v", "IBBPBBIBP", 3 },
    { "clip_c.m1v", "IBBPBBIBBPBBIBP", 5 },
};

std::string DisplayTypes(const SequenceRecord& sequence)
{
    std::string types;
    for (const PictureEntry& entry : sequence.pictures)
        types += " IPB"[entry.flags & kPictureTypeMask];
    return types;
}

TEST(IndexClips, BuiltIndexesMatchTheClipsAndSurviveAnAggregate)
{
    testsupport::TempFolder folder;
    std::vector<test::AggregateEntry> entries;
    for (const Clip& clip : kClips) {
        SCOPED_TRACE(clip.file);
        const auto stream = testsupport::ReadFileBytes("tests/fixtures/index/" + std::string(clip.file));
        ASSERT_FALSE(stream.empty());
        FrameIndex index;
        ASSERT_EQ(index.BeginBuild(folder.File(clip.file)), 0);
        ASSERT_TRUE(IndexBuilder(index).Build(stream, nullptr));
        const SequenceRecord& sequence = index.Data().sequences.at(0);
        EXPECT_EQ(DisplayTypes(sequence), clip.displayTypes);
        EXPECT_EQ(sequence.word1 & 0xFFFFFF, 32u | 32u << 12);
        EXPECT_EQ(sequence.word1 >> 28, clip.rateCode);
        // Every GOP header lies just before the GOP's first picture in the stream.
        GopAnswer gop;
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(sequence.pictures.size()); ++n) {
            ASSERT_EQ(index.FindGop(n, gop), 0);
            const std::int64_t header = index.GopStartOffset(gop);
            ASSERT_GE(header, 0);
            EXPECT_EQ(stream[static_cast<std::size_t>(header) + 3], 0xB8);
        }
        EXPECT_EQ(sequence.endOffset, stream.size()); // the clips have no end code: the end of the data closes them
        entries.push_back({ WriteFrameIndex(index.Data()), "" });
    }

    const std::string archive = folder.File("clips.agg");
    test::WriteBytes(archive, test::BuildAggregate(entries));
    for (std::size_t n = 0; n < entries.size(); ++n) {
        SCOPED_TRACE(kClips[n].file);
        FrameIndex bound;
        ASSERT_EQ(bound.InitFromAggregate(kClips[n].file, archive), 0);
        ASSERT_EQ(bound.LoadFromAggregate(static_cast<int>(n)), 0);
        EXPECT_EQ(DisplayTypes(bound.Data().sequences.at(0)), kClips[n].displayTypes);
        EXPECT_EQ(bound.Flags() & (FrameIndex::kPresent | FrameIndex::kReadOnly),
            FrameIndex::kPresent | FrameIndex::kReadOnly);
    }
}

} // namespace
} // namespace video
