#include "video/session/DecoderSource.h"

#include "PlayerFakes.h"
#include "tests/support/FileBytes.h"
#include "video/decoder/FixedPicturePool.h"
#include "video/decoder/MemoryStreamInput.h"
#include "video/tests/TestIpcNamespace.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using video::WorkReport;

// I P B B P B B ... in coding order, 13 pictures, 8 of them B.
constexpr char kBareStream[] = "tests/fixtures/decoder/ibbp_352x240.m1v";

// The decoder behind the player's picture source, over a whole bare stream (the rig keeps the
// bytes: the input only looks at them).
struct SourceRig {
    explicit SourceRig(std::vector<std::uint8_t> stream)
        : bytes(std::move(stream))
        , input(bytes)
    {
        source.SetContext(&context);
    }

    // Decodes to the end; the frame numbers handed over as decoded, and those reported dropped.
    void DecodeAll(std::vector<std::int32_t>& decoded, std::vector<std::int32_t>& dropped)
    {
        for (int call = 0; call < 200; ++call) {
            WorkReport report;
            const std::uint32_t status = source.DecodePicture(&report);
            if (status == video::kStatusPictureHandled) {
                decoded.push_back(source.LastDecoded()->frameNumber);
                pool.Return(static_cast<video::DecodedPicture*>(source.LastDecoded()));
            } else if (status == video::kStatusPictureDropped) {
                dropped.push_back(report.frameNumber);
            } else if (status == video::kStatusEndOfStream) {
                return;
            }
        }
        FAIL() << "the stream did not end";
    }

    video::test::PlayerRig rig;
    video::PlaySpeed speed;
    video::DecoderContext context { rig.services, speed };
    std::vector<std::uint8_t> bytes;
    video::MemoryStreamInput input;
    video::FixedPicturePool pool { 6 };
    video::DisplayBinding binding;
    video::DecoderSource source { input, pool, rig.audio, binding, testing_support::TestIpcNamespace() };
};

TEST(DecoderSource, EveryPictureIsHandedOverOnceInDisplayOrder)
{
    SourceRig rig(testsupport::ReadFileBytes(kBareStream));
    std::vector<std::int32_t> decoded, dropped;
    rig.DecodeAll(decoded, dropped);
    // The first anchor has nothing to show yet; it is not handed over twice.
    std::vector<std::int32_t> expected;
    for (int i = 0; i < 13; ++i)
        expected.push_back(i);
    EXPECT_EQ(decoded, expected);
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(rig.source.EndOfStream());
    EXPECT_EQ(rig.source.PictureWidth(), 352);
    EXPECT_EQ(rig.source.FrameRate(), 2500);
}

TEST(DecoderSource, TheStrategyLevelInForceDecidesWhichPicturesAreDropped)
{
    struct Case {
        int level;
        std::size_t droppedB;
    };
    const Case cases[] = {
        { 0, 0 }, { video::StrategyManager::kSkipBLevel, 8 }, // every B picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SourceRig rig(testsupport::ReadFileBytes(kBareStream));
        rig.context.Strategy().SetLevel(c.level);
        std::vector<std::int32_t> decoded, dropped;
        rig.DecodeAll(decoded, dropped);
        EXPECT_EQ(dropped.size(), c.droppedB);
        EXPECT_EQ(decoded.size() + dropped.size(), 13u);
    }
}

TEST(DecoderSource, ADecodeDelayTakesTimeForEveryDecodedPictureOnly)
{
    SourceRig rig(testsupport::ReadFileBytes(kBareStream));
    rig.context.Strategy().SetLevel(video::StrategyManager::kSkipBLevel);
    platform::ManualClock clock(0);
    rig.source.SetDecodeDelay(&clock, 30);
    std::vector<std::int32_t> decoded, dropped;
    rig.DecodeAll(decoded, dropped);
    // Each anchor is handed over one call after it was decoded, the last one at the sequence end.
    EXPECT_EQ(clock.Milliseconds(), 30u * decoded.size());
}

TEST(DecoderSource, TheEndOfTheStreamHoldsTheStrategy)
{
    SourceRig rig(testsupport::ReadFileBytes(kBareStream));
    std::vector<std::int32_t> decoded, dropped;
    rig.DecodeAll(decoded, dropped);
    // While held, the strategy never makes the level worse, however far behind the filters say.
    video::StrategyManager& strategy = rig.context.Strategy();
    strategy.SetLevel(5);
    strategy.ResetFilter(video::StrategyManager::Stage::One, 1000);
    strategy.Adjust();
    EXPECT_EQ(strategy.Level(), 5);
}

} // namespace
