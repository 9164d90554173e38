/*
 * Tests how a 2D animation steps through its frames, how it is read from text, and how scripts
 * attached to frames run and survive saving. Two Play helpers turn a run of Advance calls into a
 * string, so one comparison covers frame order and timing. Both use the current frame unchecked,
 * so one must be set before they are called.
 */
#include "engine/ui/Anim2D.h"

#include "engine/core/File.h"
#include "engine/core/kaListSL.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestPlatform.h"
#include "engine/tests/ScriptFixture.h"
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

// A frame with n ticks is expected for n + 1 calls: frame "0" with 2 ticks fills three and frame
// "1" with 1 tick fills two, so a pass takes five calls and ten calls cover two passes.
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
    // The tenth call ended the second pass with false. The eleventh still finds frame "1" but
    // answers true, and the three calls after it show "0" again.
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
    // The list holds a frame, but none called "0" as in the other tests, so Restart finds nothing
    // to show.
    anim.AppendFrame(new Frame2D("A", "0", 0, 0, 0));
    EXPECT_EQ(anim.Restart(), nullptr);
    EXPECT_EQ(anim.CurrentFrame(), nullptr);
    EXPECT_FALSE(anim.Advance());
    // The lookup ignores case, so "a" finds frame "A", which can still be chosen by name.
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

    // Declared before `file`, so the file is destroyed first, while its folder still exists.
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
    // No Restart was called here: reading the block already puts up the first frame with its full
    // time.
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
    // Reading gives up at "forever", before the brace, so the brace is the next token.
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

class FrameScriptTest : public test::ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        AddTinyFont();
        Variable("N", 0);
    }

    // Ticks the animation; the trace shows the frame before each tick and, after it, "d" when
    // the tick drew at (0, 0), and the value of N.
    std::string Play(Anim2D& anim, int ticks)
    {
        std::string trace;
        for (int i = 0; i < ticks; ++i) {
            // Cleared before each tick, so a lit pixel afterwards was drawn by this Advance call.
            TheScreen().Fill(0);
            trace += anim.CurrentFrame()->GetName();
            anim.Advance();
            trace += test::BackPixel(0, 0) != 0 ? "d" : "";
            trace += std::to_string(Value("N")) + " ";
        }
        return trace;
    }
};

// A block belongs to the frame line above it, here frames 0 and 1, while frame 2 has none. The
// nested braces must not end the animation early, which the trailing NEXT shows.
constexpr const char* kScripted = R"(SIGN -1
{
    FRAME 0 NONE 0 0 1
    SCRIPT
    {
        SET N += 1
    }
    FRAME 1 NONE 0 0 0
    DO {
        SHOWTEXT TINY 0 0 2 "A"
    }
    FRAME 2 NONE 0 0 3
}
NEXT)";

// The calls a frame lasts are its ticks plus one: two for frame 0, one for frame 1 and four for
// frame 2. A pass takes seven, so the last three of the ten calls begin the second pass and N
// reaches 2.
TEST_F(FrameScriptTest, ScriptsRunWhenTheirFrameEndsAndTextsOutliveIt)
{
    Anim2D anim;
    anim.ParseText(Open(kScripted));
    EXPECT_FALSE(file->HasSyntaxError()) << file->LastSyntaxError();
    EXPECT_EQ(NextToken(), "NEXT");
    ASSERT_EQ(anim.frameCount, 3u);
    // Frame 0's script runs as its time runs out, once per showing; frame 1's text is drawn on
    // three ticks (its 2 frames and one), the last two while frame 2 already shows.
    EXPECT_EQ(Play(anim, 10), "00 01 1d1 2d1 2d1 21 21 01 02 1d2 ");
}

TEST_F(FrameScriptTest, FrameScriptsSurviveTheBinaryForm)
{
    {
        // The saved list dies at the end of this block, so the loaded animation cannot lean on its
        // frames or scripts.
        kaListSL list(true);
        auto* anim = new Anim2D();
        anim->ParseText(Open(kScripted));
        list.Append(anim);
        Stored([&](BinaryFile& out) { list.Save(out); });
    }
    kaListSL list(true);
    list.Load(*binary);
    ASSERT_FALSE(binary->HasError());
    ASSERT_EQ(list.Count(), 1u);
    auto& anim = static_cast<Anim2D&>(*list.Front());
    const auto* first = static_cast<const Frame2D*>(anim.Frames().Find("0"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetScript(), nullptr);
    EXPECT_EQ(first->GetScript()->Commands().size(), 1u);
    EXPECT_EQ(static_cast<const Frame2D*>(anim.Frames().Find("2"))->GetScript(), nullptr);
    // N is still 0 here, as neither parsing nor saving runs a script, so the trace equals that of
    // the parsed animation.
    EXPECT_EQ(Play(anim, 10), "00 01 1d1 2d1 2d1 21 21 01 02 1d2 ");
}

} // namespace
} // namespace engine
