// Which pictures an exact seek decodes when some are still held: a fake player records every
// reposition and step, and holds the pictures each case names.
#include "SeekTestSupport.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/IndexHooks.h"

#include <gtest/gtest.h>

namespace video {
namespace {

using test::RecordingPorts;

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
        test::SeekRig rig;
        rig.ports.cached = c.cached;
        ExactSeek seek(rig.session);
        PictureCursor cursor;
        ASSERT_EQ(rig.index->GetPicture(c.target, cursor), 0);
        std::vector<ReadPlanItem> plan;
        ASSERT_EQ(rig.index->PlanRead(plan, false, cursor), 0);
        EXPECT_EQ(seek.ReuseBuffers(c.target, plan), c.reused);
        EXPECT_EQ(rig.ports.events, c.events);
    }
}

TEST(ReuseBuffers, NotAfterAnApproximateSeek)
{
    test::SeekRig rig;
    RecordingPorts& ports = rig.ports;
    ExactSeek seek(rig.session);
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
