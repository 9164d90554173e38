/*
 * Checks how texture-coordinate animations are read from text files and played by controllers. The
 * fixture writes a file of four steps in two frames, hands out controllers bound to it and moves
 * the mode clock on by one period after an Apply, so that consecutive calls fall on consecutive
 * steps. Apply maps with the present step's rectangle first and advances afterwards. The tests
 * share the global ModeTime, the libraries and the list of error texts, which is emptied before a
 * new message is looked for.
 */
#include "engine/model/AnimUV.h"

#include "engine/core/FrameClock.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/tests/ModelFixture.h"
#include "platform/d3d/Types3D.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class AnimUVTest : public test::ModelFixture {
protected:
    AnimUVTest()
    {
        // Four steps; frame 0 lasts one step and frame 1 three.
        env.folder.Write("four.uva",
            "ANIMUV 4 2\n# frame lengths\n1 3\n\"tex a.bmp\" texb.bmp\n"
            "0 0 0.5 0.5\n0.5 0 1 0.5\n0 0.5 0.5 1\n0.5 0.5 1 1\n");
        // A period has passed since the controllers' last step.
        ModeTime = 1000;
    }
    ~AnimUVTest() override { ModeTime = 0; }
    AnimUVController& Controller(Material* owner = nullptr)
    {
        AnimUVController& c = *TheAnimUVControllerLibrary().Add("c", owner);
        c.anim = TheAnimUVLibrary().Add("four.uva");
        c.owner = owner;
        return c;
    }
    // Applies once to a one-vertex group at (1, 1) and answers the mapped u, v, then moves the
    // mode clock on by one period.
    std::pair<float, float> Step(AnimUVController& c, Material* material = nullptr)
    {
        platform::Vertex v[1] = { { 0, 0, 0, 0, 0, 0, 1.0f, 1.0f } };
        const std::uint16_t index = 0;
        // Apply has to run before the clock moves: the 1000 ms set by the constructor cover the
        // first advance, and each period added below covers the next.
        c.Apply(material, v, 1, &index, 1);
        ModeTime += c.period;
        return { v[0].tu, v[0].tv };
    }
};

TEST_F(AnimUVTest, ReadsStepsFramesAndTextures)
{
    const AnimUV* anim = TheAnimUVLibrary().Add("four.uva");
    ASSERT_EQ(anim->StepCount(), 4);
    ASSERT_EQ(anim->FrameCount(), 2);
    EXPECT_EQ(anim->FrameEnd(0), 0);
    // The ends are inclusive step numbers: lengths 1 and 3 give 1 - 1 = 0 and 1 + 3 - 1 = 3.
    EXPECT_EQ(anim->FrameEnd(1), 3);
    EXPECT_EQ(anim->FrameName(0), "tex a.bmp");
    EXPECT_FLOAT_EQ(anim->Step(3).left, 0.5f);
    // The library ignores case in names, so this finds the object already loaded instead of
    // reading the file a second time.
    EXPECT_EQ(TheAnimUVLibrary().Add("FOUR.UVA"), anim);
}

TEST_F(AnimUVTest, PlayOnceStopsAfterTheLastStepAndLoopWraps)
{
    AnimUVController& c = Controller();
    c.PlayOnce();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back({ c.step, c.frame });
        Step(c);
    }
    // After a single run the step rests at 4, the step count, while the frame stays at 1; a
    // further Apply changes neither.
    EXPECT_EQ(seen,
        (std::vector<std::pair<std::uint32_t, std::uint32_t>> {
            { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 4, 1 } }));
    EXPECT_EQ(c.mode, AnimUVController::kStopped);

    c.PlayLoop();
    for (int i = 0; i < 4; ++i)
        Step(c);
    // Four applies from step 0 go through 1, 2 and 3 and back to 0, so PlayLoop must also have
    // dropped the 4 left by the single run.
    EXPECT_EQ(c.step, 0u);
    EXPECT_EQ(c.frame, 0u);
    EXPECT_EQ(c.mode, AnimUVController::kLoop);
}

TEST_F(AnimUVTest, ApplyMapsIntoTheStepsRectangleForItsOwnerOnly)
{
    Material* mine = TheMaterialLibrary().Add("Mine");
    Material* other = TheMaterialLibrary().Add("Other");
    AnimUVController& c = Controller(mine);
    c.PlayLoop();
    EXPECT_EQ(Step(c, other), (std::pair<float, float> { 1.0f, 1.0f }));
    // Still step 0, which takes (1, 1) to (0.5, 0.5). Had the call for the other material advanced
    // the animation, step 1 would have given (1, 0.5).
    EXPECT_EQ(Step(c, mine), (std::pair<float, float> { 0.5f, 0.5f }));

    // A vertex named twice is mapped from its own coordinates both times; an index beyond the
    // count is passed over.
    platform::Vertex v[2] = { { 0, 0, 0, 0, 0, 0, 1.0f, 0.0f }, { 0, 0, 0, 0, 0, 0, 0.0f, 1.0f } };
    const std::uint16_t indices[4] = { 0, 0, 7, 1 };
    c.step = 3;
    c.Apply(mine, v, 2, indices, 4);
    EXPECT_FLOAT_EQ(v[0].tu, 1.0f);
    // Step 3 spans 0.5 to 1 in both directions, so 0 becomes 0.5; mapping the repeated vertex
    // again from its own result would give 0.75.
    EXPECT_FLOAT_EQ(v[0].tv, 0.5f);
    EXPECT_FLOAT_EQ(v[1].tu, 0.5f);
    EXPECT_FLOAT_EQ(v[1].tv, 1.0f);
}

TEST_F(AnimUVTest, GroupsLargerThanAnyFixedScratchBufferAreMappedWhole)
{
    AnimUVController& c = Controller();
    c.PlayLoop();
    // The rectangle of step 3 ends at (1, 1), so the vertices come out at 1 and give the second
    // Apply below a known start.
    c.step = 3;
    constexpr std::size_t kVertices = 5000;
    std::vector<platform::Vertex> v(kVertices, { 0, 0, 0, 0, 0, 0, 1.0f, 1.0f });
    std::vector<std::uint16_t> indices(kVertices);
    for (std::size_t i = 0; i < kVertices; ++i)
        indices[i] = static_cast<std::uint16_t>(kVertices - 1 - i);
    c.Apply(nullptr, v.data(), kVertices, indices.data(), indices.size());
    for (const std::size_t i : { std::size_t { 0 }, std::size_t { 1999 }, std::size_t { 2000 }, kVertices - 1 }) {
        EXPECT_FLOAT_EQ(v[i].tu, 1.0f) << i;
        EXPECT_FLOAT_EQ(v[i].tv, 1.0f) << i;
    }
    // The indices run backwards, so the last vertex is named first. It must still get its own
    // result: under step 0 its 0 stays 0 while its neighbour's 1 becomes 0.5.
    v[kVertices - 1].tu = 0.0f;
    c.step = 0;
    c.Apply(nullptr, v.data(), kVertices, indices.data(), indices.size());
    EXPECT_FLOAT_EQ(v[kVertices - 1].tu, 0.0f);
    EXPECT_FLOAT_EQ(v[kVertices - 2].tu, 0.5f);
}

TEST_F(AnimUVTest, FrameRatesGivePeriods)
{
    AnimUVController c;
    // 1000 / 15.5 is 64.5, cut down to whole milliseconds.
    EXPECT_EQ(c.SetFrameRate(15.5f), 64u);
    // A rate of zero gives a huge period instead of a division by zero. At 100000 ms it has not
    // run out, so the Apply below maps with step 0 and stays there.
    EXPECT_EQ(c.SetFrameRate(0.0f), 0xFFFFFFFEu);
    c.anim = TheAnimUVLibrary().Add("four.uva");
    c.PlayLoop();
    ModeTime = 100000;
    EXPECT_EQ(Step(c), (std::pair<float, float> { 0.5f, 0.5f }));
    EXPECT_EQ(c.step, 0u);
}

TEST_F(AnimUVTest, TextureErrorsNameTheAnimationFile)
{
    env.folder.Write("tex.uva", "ANIMUV 1 1 1 none.bmp 0 0 1 1");
    shown.clear();
    const AnimUV anim("tex.uva");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("While reading tex.uva"), std::string::npos) << shown[0];
    shown.clear();
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, "after");
    EXPECT_EQ(shown, std::vector<std::string> { "after" }) << "the animation no longer named";
}

TEST_F(AnimUVTest, FilesThatDoNotFitAreRefused)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // In the last case the lengths add up to -3 + 4 = 1, just the step count, so comparing the sum
    // alone would let it pass; the sign counts as well.
    const std::vector<Case> cases = {
        { "keyword in lower case", "animuv 1 1 1 a.bmp 0 0 1 1" },
        { "sixteen frames", "ANIMUV 16 16 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1" },
        { "no frames", "ANIMUV 1 0 0 0 1 1" },
        { "no steps", "ANIMUV 0 1 0 a.bmp" },
        { "frames shorter than the steps", "ANIMUV 4 2 1 1 a.bmp b.bmp" },
        { "a negative frame length", "ANIMUV 1 2 -3 4 a.bmp b.bmp 0 0 1 1" },
    };
    for (const Case& c : cases) {
        shown.clear();
        env.folder.Write("bad.uva", c.text);
        const AnimUV anim("bad.uva");
        EXPECT_EQ(anim.StepCount(), 0) << c.what;
        EXPECT_EQ(anim.FrameCount(), 0) << c.what;
        EXPECT_EQ(shown, std::vector<std::string> { "Error: File is not an AnimUV format 'bad.uva' " }) << c.what;
        // A controller of a refused animation changes nothing.
        AnimUVController controller;
        // The controller's pointer is not const, hence the cast. The animation is declared first
        // and so outlives the controller that points to it.
        controller.anim = const_cast<AnimUV*>(&anim);
        controller.PlayLoop();
        platform::Vertex v[1] = { { 0, 0, 0, 0, 0, 0, 1.0f, 1.0f } };
        const std::uint16_t index = 0;
        controller.Apply(nullptr, v, 1, &index, 1);
        EXPECT_FLOAT_EQ(v[0].tu, 1.0f) << c.what;
    }
    shown.clear();
    const AnimUV missing("missing.uva");
    EXPECT_EQ(shown, std::vector<std::string> { "Error: cant open AnimUV file " + Path("missing.uva") });
}

} // namespace
} // namespace engine
