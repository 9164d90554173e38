// Clip lists through the exports: three small movies played as one run of virtual frame numbers.
#include "LumaPlanes.h"
#include "TempFolder.h"
#include "TestPlatform.h"
#include "video/api/Quilst32.h"
#include "video/api/Status.h"
#include "video/seek/ClipMap.h"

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
            paths_.push_back(folder_.Path(name));
            std::filesystem::copy_file(std::string("tests/fixtures/index/") + name, paths_.back());
            rows_.push_back(testing::LumaPlanes(paths_.back()));
        }
        // A (12 pictures) from 0, B (9) from virtual 12, C (15) from its picture 3 at virtual 21.
        clips_ = { { paths_[0].c_str(), 0, 0 }, { paths_[1].c_str(), 12, 0 }, { paths_[2].c_str(), 21, 3 } };
    }
    void TearDown() override
    {
        MPSClose(handle_.data());
        QstSetPlatform(nullptr);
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
    testing::TempFolder folder_;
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

TEST_F(ClipListExports, ClipThatCannotOpenLeavesTheListUsable)
{
    const std::string missing = folder_.Path("missing.m1v");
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
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("clip_b.mpj")));
}

TEST_F(ClipListExports, EmptyListIsRefused)
{
    EXPECT_EQ(MPSOpenVirtual(handle_.data(), clips_.data(), 0, 0), status::kBadArgument);
    EXPECT_EQ(MPSOpenVirtual(handle_.data(), nullptr, 3, 0), status::kBadArgument);
}

} // namespace
} // namespace video
