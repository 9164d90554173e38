#include "engine/ui/Anim2D.h"

#include "engine/core/File.h"
#include "engine/tests/TestPlatform.h"
#include "engine/ui/Frame2D.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
namespace {

// Frames "0" (2 ticks) and "1" (1 tick) with the given loop count.
std::unique_ptr<Anim2D> TwoFrames(std::int32_t loopCount)
{
    auto anim = std::make_unique<Anim2D>("WALK", loopCount);
    anim->AppendFrame(new Frame2D("0", "0", 0, 0, 2));
    anim->AppendFrame(new Frame2D("1", "1", 4, 0, 1));
    anim->Restart();
    return anim;
}

// Ticks the animation and records the frame shown before each tick and the answer.
std::string Play(Anim2D& anim, int ticks)
{
    std::string trace;
    for (int i = 0; i < ticks; ++i) {
        trace += anim.CurrentFrame()->GetName();
        trace += anim.Advance() ? '+' : '-';
    }
    return trace;
}

TEST(Anim2DTest, LoopCountsDecideWhatHappensAtTheEndOfAPass)
{
    struct Case {
        std::int32_t loopCount;
        const char* trace;
    };
    const Case cases[] = {
        { -1, "0+0+0+1+1-0+0+0+1+1-" }, // for ever, false at each wrap
        { 1, "0+0+0+1+1-1-1-1-1-1-" }, // once, then holds the last frame
        { 2, "0+0+0+1+1+0+0+0+1+1-" }, // two passes, then false for one tick
        { 0, "0+0+0-0-0-0-0-0-0-0-" }, // a still picture
    };
    for (const Case& c : cases) {
        auto anim = TwoFrames(c.loopCount);
        EXPECT_EQ(Play(*anim, 10), c.trace) << c.loopCount;
    }
    auto twice = TwoFrames(2);
    Play(*twice, 10);
    EXPECT_EQ(Play(*twice, 5), "1+0+0+0+1+") << "starts over after the pause";
}

TEST(Anim2DTest, NegativeTicksStandForEver)
{
    Anim2D anim("STILL", -1);
    anim.AppendFrame(new Frame2D("0", "0", 0, 0, -1));
    anim.AppendFrame(new Frame2D("1", "0", 0, 0, 1));
    anim.Restart();
    EXPECT_EQ(Play(anim, 3), "0-0-0-");
}

TEST(Anim2DTest, MissingFirstFrameCannotRestart)
{
    Anim2D anim("ODD", -1);
    anim.AppendFrame(new Frame2D("A", "0", 0, 0, 0));
    EXPECT_EQ(anim.Restart(), nullptr);
    EXPECT_EQ(anim.CurrentFrame(), nullptr);
    EXPECT_FALSE(anim.Advance());
    EXPECT_EQ(anim.SetFrame("a"), anim.Frames().Front());
}

class Anim2DTextTest : public ::testing::Test {
protected:
    File& Open(const std::string& text)
    {
        env.folder.Write("anim.txt", text);
        file = std::make_unique<File>();
        EXPECT_TRUE(file->Open(env.folder.Prefix().c_str(), "anim.txt", File::kRead, false));
        return *file;
    }

    test::TestPlatform env;
    std::unique_ptr<File> file;
};

TEST_F(Anim2DTextTest, ReadsFramesAndIgnoresMovieLines)
{
    File& f = Open("blink -1\n{\n  FRAME 0 0 0 0 2\n  MOVIE intro.mpg 3\n  FRAME 1 EYE 3 4 1\n}\nNEXT\n");
    Anim2D anim;
    anim.ParseText(f);
    EXPECT_EQ(anim.GetName(), "BLINK");
    EXPECT_EQ(anim.loopCount, -1);
    EXPECT_EQ(anim.loopsLeft, -1);
    ASSERT_EQ(anim.frameCount, 2u);
    ASSERT_NE(anim.CurrentFrame(), nullptr);
    EXPECT_EQ(anim.CurrentFrame()->GetName(), "0");
    EXPECT_EQ(anim.ticksLeft, 2);
    const auto* second = static_cast<const Frame2D*>(anim.Frames().Find("1"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ImageName(), "EYE");
    EXPECT_EQ(second->x, 3);
    EXPECT_EQ(second->definitionY, 4);
    EXPECT_EQ(second->ticks, 1);
    std::string token;
    f.ReadToken(token, true);
    EXPECT_EQ(token, "NEXT");
}

TEST_F(Anim2DTextTest, NonNumericLoopCountLeavesTheBlockUnread)
{
    File& f = Open("broken forever\n{\n  FRAME 0 0 0 0 2\n}\n");
    Anim2D anim;
    anim.ParseText(f);
    EXPECT_EQ(anim.frameCount, 0u);
    EXPECT_EQ(anim.CurrentFrame(), nullptr);
    std::string token;
    f.ReadToken(token, true);
    EXPECT_EQ(token, "{");
}

TEST_F(Anim2DTextTest, ShortFrameLineKeepsDefaults)
{
    File& f = Open("short 1\n{\n  FRAME 0 pic 5\n}\n");
    Anim2D anim;
    anim.ParseText(f);
    ASSERT_NE(anim.CurrentFrame(), nullptr);
    EXPECT_EQ(anim.CurrentFrame()->x, 5);
    EXPECT_EQ(anim.CurrentFrame()->ticks, 0);
    EXPECT_EQ(anim.CurrentFrame()->definitionX, 0);
}

} // namespace
} // namespace engine
