#include "video/seek/StepBack.h"

#include "SeekTestSupport.h"
#include "video/api/Status.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/IndexHooks.h"

#include <gtest/gtest.h>

namespace video {
namespace {

using test::RecordingPorts;

TEST(StepBack, RebuildsThePictureBeforeFromHeldPictures)
{
    // Display order I0 B1 B2 P3 B4 B5 P6 | B7 B8 I9 (see BuildTwoGroups for the offsets).
    struct Case {
        const char* what;
        std::int32_t next;
        std::set<std::int32_t> cached;
        std::uint32_t options;
        bool failStep;
        std::uint32_t status;
        std::int32_t nextAfter;
        const char* events;
    };
    const Case cases[] = {
        { "at the first frame", 0, {}, 0, false, 0x400F0012, 0, "" },
        { "an I picture decoded alone", 10, {}, 0, false, 0xF0110, 9, "read@812 step " },
        { "an I picture held", 10, { 9 }, 0, false, 0xF0110, 9, "" },
        { "a P picture from the held P before it", 7, { 3 }, 0, false, 0xF0110, 6, "read@500 step " },
        { "a P picture from its group's start", 7, {}, 0, false, 0xF0110, 6,
            "read@112 step read@200 step read@500 step " },
        { "a B picture with both references held", 5, { 3, 6 }, 0, false, 0xF0110, 4, "read@600 step " },
        { "a B picture held itself", 5, { 4 }, 0, false, 0xF0110, 4, "" },
        { "B pictures dropped", 5, {}, SeekPorts::kDropB, false, 0xF0111, 4, "" },
        { "P pictures dropped", 4, {}, SeekPorts::kDropP, false, 0xF0111, 3, "" },
        { "exact seeking off", 5, {}, SeekPorts::kNoExactSeek, false, 0x800F0108, 5, "" },
        { "a failed decode keeps the frame", 7, { 3 }, 0, true, 0x800F0010, 7, "read@500 step " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SeekRig rig;
        RecordingPorts& ports = rig.ports;
        ports.cached = c.cached;
        ports.options = c.options;
        ports.failStep = c.failStep;
        ExactSeek exact(rig.session);
        StepBack back(rig.session, exact);
        std::int32_t next = c.next;
        WorkReport report;
        EXPECT_EQ(back.Run(next, &report), c.status);
        EXPECT_EQ(next, c.nextAfter);
        EXPECT_EQ(ports.events, c.events);
        if (c.status == 0xF0111) {
            EXPECT_EQ(report.frameNumber, c.nextAfter);
            EXPECT_EQ(report.type, 3);
        }
    }
}

TEST(StepBack, NeedsACompleteIndex)
{
    auto index = std::make_unique<FrameIndex>();
    ASSERT_EQ(index->BeginBuild("movie.mpg"), 0);
    RecordingPorts ports;
    IndexHooks hooks;
    SeekSession session { index, hooks, ports, "movie.mpg" };
    ExactSeek exact(session);
    StepBack back(session, exact);
    std::int32_t next = 5;
    EXPECT_EQ(back.Run(next, nullptr), static_cast<std::uint32_t>(status::kNoFrameIndex));
    EXPECT_EQ(next, 5);
}

} // namespace
} // namespace video
