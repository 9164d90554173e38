// Clip lists through the exports: three small movies played as one run of virtual frame numbers.
#include "LumaPlanes.h"
#include "TestPlatform.h"
#include "platform/clock/Clock.h"
#include "platform/draw/Surface.h"
#include "tests/support/TempFolder.h"
#include "video/api/Quilst32.h"
#include "video/api/SessionHandle.h"
#include "video/api/Status.h"
#include "video/seek/ClipMap.h"
#include "video/session/MovieSession.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace video {
namespace {

constexpr int kClipWidth = 32;

class ClipListExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        QstSetPlatform(&platform_.Get());
        for (const char* name : { "clip_a.m1v", "clip_b.m1v", "clip_c.m1v" }) {
            paths_.push_back(folder_.File(name));
            std::filesystem::copy_file(std::string("tests/fixtures/index/") + name, paths_.back());
            rows_.push_back(test::LumaPlanes(paths_.back()));
        }
        // A (12 pictures) from 0, B (9) from virtual 12, C (15) from its picture 3 at virtual 21.
        clips_ = { { paths_[0].c_str(), 0, 0 }, { paths_[1].c_str(), 12, 0 }, { paths_[2].c_str(), 21, 3 } };
    }
    void TearDown() override
    {
        MPSClose(handle_.data());
        QstSetPlatform(nullptr);
    }
    // Whether the picture on screen is the given clip's real frame.
    bool OnScreen(int clip, int real)
    {
        std::array<std::uint8_t, 64> info {};
        EXPECT_EQ(MPSGetInfo(handle_.data(), info.data()), 0);
        const std::uint8_t* luma = nullptr;
        std::memcpy(&luma, info.data() + 24, sizeof luma);
        const std::vector<std::uint8_t>& expected
            = rows_[static_cast<std::size_t>(clip)][static_cast<std::size_t>(real)];
        return luma && std::equal(expected.begin(), expected.begin() + kClipWidth, luma);
    }
    // Steps once: the frame number reported and whether the picture on screen is `expected`.
    std::int32_t StepFrame(const std::vector<std::uint8_t>& expected, bool& same)
    {
        std::array<std::uint8_t, 64> report {};
        MPPStep(handle_.data(), report.data());
        std::array<std::uint8_t, 64> info {};
        EXPECT_EQ(MPSGetInfo(handle_.data(), info.data()), 0);
        const std::uint8_t* luma = nullptr;
        std::memcpy(&luma, info.data() + 24, sizeof luma);
        same = luma && std::equal(expected.begin(), expected.begin() + kClipWidth, luma);
        std::int32_t frame = 0;
        std::memcpy(&frame, report.data(), sizeof frame);
        return frame;
    }

    testing_support::TestPlatform platform_ { "cliplist" };
    testsupport::TempFolder folder_;
    std::vector<std::string> paths_;
    std::vector<std::vector<std::vector<std::uint8_t>>> rows_;
    std::vector<ClipEntry> clips_;
    std::array<std::uint8_t, 64> handle_ {};
};

TEST_F(ClipListExports, SeeksVirtualFramesIntoTheirClips)
{
    ASSERT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 3, 0), 0);
    EXPECT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 3, 0), status::kAlreadyOpen);
    struct Case {
        std::int32_t frame;
        int clip;
        int real;
    };
    const Case cases[] = {
        { 5, 0, 5 },
        { 14, 1, 2 }, // B from its start
        { 25, 2, 7 }, // C from its picture 3
        { 11, 0, 11 }, // back into A
        { 21, 2, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        ASSERT_EQ(MPSSeek(handle_.data(), c.frame), 0);
        bool same = false;
        EXPECT_EQ(StepFrame(rows_[c.clip][c.real], same), c.frame);
        EXPECT_TRUE(same);
    }
    // A clip list is never chopped: play goes on.
    EXPECT_EQ(MPSChopStream(handle_.data(), 0), 0);
    bool same = false;
    EXPECT_EQ(StepFrame(rows_[2][4], same), 22);
    EXPECT_TRUE(same);
}

// Played from a seek into clip A, the list runs on through B and C as one run of virtual numbers:
// each frame is reported once with the picture of its clip on screen, the output and the view the
// host defined in clip A stay in force, and the end is reported with the last virtual frame.
TEST_F(ClipListExports, PlaysOnFromClipToClip)
{
    auto clock = std::make_unique<platform::ManualClock>(1000);
    platform::ManualClock& time = *clock;
    platform_.Get().clock = std::move(clock);
    ASSERT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 3, 0), 0);
    ASSERT_EQ(MPSSeek(handle_.data(), 5), 0);
    // Paced by the clock alone: no picture is dropped to keep up.
    ASSERT_EQ(MPPSetOptions(handle_.data(), 0x80, 0, nullptr), 0);
    platform::MemorySurface surface(64, 48, platform::PixelFormat::Rgb565());
    const QstWindowSpec spec { 2, &surface };
    ASSERT_EQ(MPPDefineWindow(handle_.data(), &spec), 0);
    const QstRect view { 0, 0, 16, 16 };
    ASSERT_EQ(MPPDefineView(handle_.data(), &view, 0), 0);
    ASSERT_EQ(MPPSetPlaySpeed(handle_.data(), 100, 9999), 0);

    std::array<std::uint8_t, 20> info {};
    std::vector<std::int32_t> reported;
    std::vector<std::int32_t> wrongPicture;
    std::int32_t result = 0;
    std::int32_t frame = 0;
    for (int call = 0; call < 10000; ++call) {
        result = MPSWork(handle_.data(), info.data());
        std::memcpy(&frame, info.data(), sizeof frame);
        if (result == 0x000F0103 || result == 0x000F010B) {
            reported.push_back(frame);
            const ClipMap map(clips_.data(), 3);
            const int clip = map.ClipFor(frame);
            if (result == 0x000F0103 && !OnScreen(clip, map.RealFrame(clip, frame)))
                wrongPicture.push_back(frame);
        } else if (result == 0x000F0106) {
            time.Advance(5);
        } else {
            break;
        }
    }
    EXPECT_EQ(static_cast<std::uint32_t>(result), 0x400F0012u);
    EXPECT_EQ(frame, 32) << "the end is reported with the last frame, in virtual numbers";
    std::vector<std::int32_t> expected;
    for (std::int32_t n = 5; n <= 32; ++n)
        expected.push_back(n);
    EXPECT_EQ(reported, expected);
    EXPECT_TRUE(wrongPicture.empty()) << wrongPicture.size() << " frames showed another picture";

    const DisplayBinding& binding = SessionHandle::Session(handle_.data())->Binding();
    EXPECT_EQ(binding.surface, &surface);
    EXPECT_EQ(binding.view, (platform::gdi::PixelBox { 0, 0, 16, 16 }));
    std::fill(surface.Pixels().begin(), surface.Pixels().end(), std::uint8_t { 0 });
    EXPECT_EQ(MPPRedrawView(handle_.data()), 0);
    EXPECT_NE(std::count(surface.Pixels().begin(), surface.Pixels().end(), std::uint8_t { 0 }),
        static_cast<long>(surface.Pixels().size()))
        << "clip C's picture is drawn into the host's surface";
}

// Stepping a list that has entered no clip yet starts at its first frame.
TEST_F(ClipListExports, StepEntersTheFirstClip)
{
    ASSERT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 3, 0), 0);
    bool same = false;
    EXPECT_EQ(StepFrame(rows_[0][0], same), 0);
    EXPECT_TRUE(same);
    EXPECT_EQ(StepFrame(rows_[0][1], same), 1);
    EXPECT_TRUE(same);
}

TEST_F(ClipListExports, ClipThatCannotOpenLeavesTheListUsable)
{
    const std::string missing = folder_.File("missing.m1v");
    clips_[1].path = missing.c_str();
    ASSERT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 3, 0), 0);
    EXPECT_LT(MPSSeek(handle_.data(), 13), 0);
    std::array<std::uint8_t, 64> info {};
    EXPECT_EQ(MPSGetInfo(handle_.data(), info.data()), status::kNotOpen); // no player now
    ASSERT_EQ(MPSSeek(handle_.data(), 30), 0);
    bool same = false;
    EXPECT_EQ(StepFrame(rows_[2][12], same), 30);
    EXPECT_TRUE(same);
}

TEST_F(ClipListExports, CloseLeavesTheCallersPathsAlone)
{
    const std::vector<std::string> before(paths_);
    ASSERT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 3, 0), 0);
    ASSERT_EQ(MPSSeek(handle_.data(), 14), 0);
    ASSERT_EQ(MPSClose(handle_.data()), 0);
    for (std::size_t n = 0; n < clips_.size(); ++n)
        EXPECT_STREQ(clips_[n].path, before[n].c_str());
    // Each clip entered got its index beside it when it was left or closed.
    EXPECT_TRUE(std::filesystem::exists(folder_.File("clip_b.mpj")));
}

TEST_F(ClipListExports, EmptyListIsRefused)
{
    EXPECT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 0, 0), status::kBadArgument);
    EXPECT_EQ(MPSOpenVirtual(handle_.data(), nullptr, 3, 0), status::kBadArgument);
}

} // namespace
} // namespace video
