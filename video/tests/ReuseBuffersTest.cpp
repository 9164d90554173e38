// Which pictures an exact seek decodes when some are still held: a fake player records every
// reposition and step, and holds the pictures each case names.
#include "TempFolder.h"
#include "video/player/PlayerPorts.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/SeekPorts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace video {
namespace {

class RecordingPorts final : public SeekPorts {
public:
    std::uint32_t Options() const override { return 0; }
    void SetOptions(std::uint32_t, std::uint32_t) override { }
    void ResetInput() override { }
    void RestartAtStart() override { events += "restart "; }
    void ReadAt(std::uint64_t offset, std::uint32_t) override { events += "read@" + std::to_string(offset) + " "; }
    void ResetAfterSeek() override { }
    void NumberNextFromIndex() override { }
    std::uint32_t Step(WorkReport*) override
    {
        events += "step ";
        return 0xF0110;
    }
    // A held picture is taken once, as the real pool hands it over.
    bool TakeCachedNewest(std::int32_t frame) override { return cached.erase(frame) > 0; }
    bool TakeCachedPrevious(std::int32_t frame) override { return cached.erase(frame) > 0; }
    bool TakeCachedTarget(std::int32_t frame) override { return cached.erase(frame) > 0; }
    void InvalidateAfter(std::int32_t) override { }
    std::uint64_t SourceSize() const override { return 2000; }
    std::uint64_t SourcePosition() const override { return 0; }
    std::uint32_t StartOffset() const override { return 0; }
    bool HasSystemLayer() const override { return false; }
    std::int32_t FrameCount() override { return 10; }

    std::set<std::int32_t> cached;
    std::string events;
};

// Two groups; display order I0 B1 B2 P3 B4 B5 P6 | B7 B8 I9, stream order by offset:
//   I0@112 P3@200 B1@300 B2@400 P6@500 B4@600 B5@700 | I9@812 B7@900 B8@1000, end code at 1100.
void BuildTwoGroups(FrameIndex& index)
{
    index.SetBuilding(true);
    index.OnSequenceHeader(160, 120, 1, 2500, 1000, 20, true);
    static_cast<void>(index.OnGopStart(104));
    static_cast<void>(index.OnGopStart(104));
    index.OnGop(8, 0, 0, 1, 2);
    for (const auto& [type, offset] :
        { std::pair { 1, 112u }, { 2, 200u }, { 3, 300u }, { 3, 400u }, { 2, 500u }, { 3, 600u }, { 3, 700u } })
        index.OnPicture(type, offset, 0);
    static_cast<void>(index.OnGopStart(800));
    static_cast<void>(index.OnGopStart(800));
    index.OnGop(12, 0, 0, 2, 0);
    for (const auto& [type, offset] : { std::pair { 1, 812u }, { 3, 900u }, { 3, 1000u } })
        index.OnPicture(type, offset, 0);
    static_cast<void>(index.OnEndOfSequence(1100));
    index.OnEndOfStream(1104);
    index.SetBuilding(false);
    index.ClearChanged();
}

TEST(ReuseBuffers, DecodesOnlyWhatTheHeldPicturesDoNotCover)
{
    struct Case {
        std::int32_t target;
        std::set<std::int32_t> cached;
        bool reused;
        const char* events; // after the reuse; nothing when it was not reused
    };
    const Case cases[] = {
        { 9, { 9 }, true, "read@1100 " }, // an I picture held: on to the end code that shows it
        { 9, { 6 }, false, "" }, { 6, { 6 }, true, "read@812 " }, // a P picture held itself
        { 6, { 3 }, true, "read@500 step read@812 " }, // the anchor before it held
        { 6, { 0 }, true, "read@200 step read@500 step read@812 " }, { 6, {}, false, "" },
        { 4, { 3, 6 }, true, "read@600 " }, // a B picture with both references held
        { 4, { 3 }, true, "read@500 step read@600 " }, // only the earlier one: its partner is decoded
        { 4, { 6 }, false, "" }, // the later reference alone is no use
        { 4, { 0 }, true, "read@200 step read@500 step read@600 " },
        { 8, { 6, 9 }, true, "read@1000 " }, // across the group boundary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto index = std::make_unique<FrameIndex>();
        BuildTwoGroups(*index);
        RecordingPorts ports;
        ports.cached = c.cached;
        IndexHooks hooks;
        hooks.Bind(index.get());
        SeekSession session { index, hooks, ports, "movie.mpg" };
        ExactSeek seek(session);
        PictureCursor cursor;
        ASSERT_EQ(index->GetPicture(c.target, cursor), 0);
        std::vector<ReadPlanItem> plan;
        ASSERT_EQ(index->PlanRead(plan, false, cursor), 0);
        EXPECT_EQ(seek.ReuseBuffers(c.target, plan), c.reused);
        EXPECT_EQ(ports.events, c.events);
    }
}

TEST(ReuseBuffers, NotAfterAnApproximateSeek)
{
    auto index = std::make_unique<FrameIndex>();
    BuildTwoGroups(*index);
    RecordingPorts ports;
    IndexHooks hooks;
    hooks.Bind(index.get());
    SeekSession session { index, hooks, ports, "movie.mpg" };
    ExactSeek seek(session);
    ports.cached = { 3, 6 };
    ASSERT_EQ(seek.Run(4), 0);
    EXPECT_EQ(ports.events, "read@600 ");
    ports.events.clear();
    ports.cached = { 3, 6 };
    seek.ForgetCachedPictures();
    ASSERT_EQ(seek.Run(4), 0);
    EXPECT_EQ(ports.events, "read@112 step read@200 step read@500 step read@600 ");
}

} // namespace
} // namespace video
