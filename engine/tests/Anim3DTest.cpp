/*
 * Tests how Anim3D moves its frame, arms and carries out transitions, looks snippets up by name
 * and copies itself. Three tests run through tables of cases: each row builds a small animation,
 * sets its fields directly and compares the state after one or more Advance calls. The fixture
 * catches error boxes, so a missing snippet becomes a text to compare. The global FrameFactor is
 * how far one call moves the frame; tests change it and TearDown puts it back.
 */
#include "engine/anim3d/Anim3D.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Keeps the texts of the boxes shown and lets the test go on; sets the frame factor.
class Anim3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            boxes.push_back(text);
            return ErrorBox::kAnswerGoOn;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must not outlive it.
        ErrorBox::SetHandler(nullptr);
        FrameFactor = 1.0f;
    }

    static Snippet MakeSnippet(
        const char* name, float start, float stop, LoopMode mode, std::vector<TransitionKey> keys = {})
    {
        Snippet snippet;
        snippet.SetName(name);
        snippet.start = start;
        snippet.stop = stop;
        snippet.loopMode = mode;
        snippet.keys = std::move(keys);
        return snippet;
    }
    static Transition MakeTransition(const char* target, float start, float stop, float entry, TargetCode first)
    {
        Transition transition;
        transition.SetName(target);
        transition.targetSnippet = target;
        transition.start = start;
        transition.stop = stop;
        transition.entryFrame = entry;
        transition.target[0] = first;
        return transition;
    }

    std::vector<std::string> boxes;
};

// In ping-pong from 2 to 6, the step from 6 would reach 7, so the frame stays at 6, the direction
// flips and the call answers true; going down, 2 does the same. Both ends therefore show for two
// calls running. With factor 2.5 and no loop, 10 would become 12.5 and is held at 10, with true on
// that call and the next.
TEST_F(Anim3DTest, LoopModesAgainstFrameFactors)
{
    struct Step {
        float frame;
        bool event;
        std::uint8_t backward;
    };
    struct Case {
        const char* name;
        LoopMode mode;
        float start;
        float stop;
        float factor;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "loop wraps past stop + 0.4", LoopMode::kLoop, 0, 10, 1.0f,
            { { 1, false, 0 }, { 2, false, 0 }, { 3, false, 0 }, { 4, false, 0 }, { 5, false, 0 }, { 6, false, 0 },
                { 7, false, 0 }, { 8, false, 0 }, { 9, false, 0 }, { 10, false, 0 }, { 0, true, 0 },
                { 1, false, 0 } } },
        { "none clamps at stop for ever", LoopMode::kNone, 0, 10, 2.5f,
            { { 2.5f, false, 0 }, { 5, false, 0 }, { 7.5f, false, 0 }, { 10, false, 0 }, { 10, true, 0 },
                { 10, true, 0 } } },
        { "ping-pong turns at both ends", LoopMode::kPingPong, 2, 6, 1.0f,
            { { 3, false, 0 }, { 4, false, 0 }, { 5, false, 0 }, { 6, false, 0 }, { 6, true, 1 }, { 5, false, 1 },
                { 4, false, 1 }, { 3, false, 1 }, { 2, false, 1 }, { 2, true, 0 }, { 3, false, 0 } } },
        { "unknown mode plays as none", static_cast<LoopMode>(7), 0, 2, 1.0f,
            { { 1, false, 0 }, { 2, false, 0 }, { 2, true, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Anim3D anim;
        anim.snippets.push_back(MakeSnippet("S", c.start, c.stop, c.mode));
        // "s" finds snippet "S", and playing puts the frame at the start, so the ping-pong row's
        // first step gives 3.
        anim.PlaySnippet("s");
        FrameFactor = c.factor;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(anim.Advance(), c.steps[i].event);
            EXPECT_FLOAT_EQ(anim.frame, c.steps[i].frame);
            EXPECT_EQ(anim.backward, c.steps[i].backward);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// The key sits at 5 and is compared with the whole part of the frame at which a step begins, so
// 5.99 counts as 5. Arming answers true and leaves the frame in place; the rows that do not arm
// move on by 1 to 6.
TEST_F(Anim3DTest, KeyFramesArmOnlySelfFiringTransitionsAtVisitedFrames)
{
    struct Case {
        const char* name;
        TargetCode first;
        float frame;
        float factor;
        std::uint8_t running;
        std::uint16_t transitionIndex;
        bool armed;
        float frameAfter;
    };
    const Case cases[] = {
        { "star at frame 5.0", TargetCode::kAny, 5.0f, 1.0f, 0, 0, true, 5.0f },
        { "star at frame 5.99", TargetCode::kAny, 5.99f, 1.0f, 0, 0, true, 5.99f },
        { "blank never fires", TargetCode::kBlank, 5.0f, 1.0f, 0, 0, false, 6.0f },
        { "direction codes never fire", TargetCode::kUp, 5.0f, 1.0f, 0, 0, false, 6.0f },
        { "not while a transition runs", TargetCode::kAny, 5.0f, 1.0f, 1, 0, false, 6.0f },
        { "index beyond the table", TargetCode::kAny, 5.0f, 1.0f, 0, 9, false, 6.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Anim3D anim;
        anim.snippets.push_back(MakeSnippet("WALK", 0, 10, LoopMode::kNone, { { 5, c.transitionIndex } }));
        anim.snippets.push_back(MakeSnippet("JUMP", 20, 30, LoopMode::kNone));
        anim.transitions.push_back(MakeTransition("JUMP", 11, 14, 22, c.first));
        // The snippets are in place before this call, since playing keeps a pointer into the
        // vector and a later push_back could move its elements.
        anim.PlaySnippet("WALK");
        // Set after PlaySnippet, which puts the frame at the snippet's start.
        anim.frame = c.frame;
        anim.transitionRunning = c.running;
        FrameFactor = c.factor;
        EXPECT_EQ(anim.Advance(), c.armed);
        EXPECT_FLOAT_EQ(anim.frame, c.frameAfter);
        EXPECT_EQ(anim.pendingTransition, c.armed ? &anim.transitions[0] : nullptr);
    }

    // With factor 2 from frame 4 the next frame tested is 6: the key at 5 is stepped over.
    Anim3D anim;
    anim.snippets.push_back(MakeSnippet("WALK", 4, 10, LoopMode::kNone, { { 5, 0 } }));
    anim.transitions.push_back(MakeTransition("WALK", 0, 0, 0, TargetCode::kAny));
    anim.PlaySnippet("WALK");
    FrameFactor = 2.0f;
    // The steps begin at 4, 6, 8 and 10, none of them at 5; the last would reach 12 and is held at
    // 10.
    for (int i = 0; i < 4; ++i)
        anim.Advance();
    EXPECT_EQ(anim.pendingTransition, nullptr);
    EXPECT_FLOAT_EQ(anim.frame, 10.0f);
}

// The bound is compared with the frame at which a step begins. From 18 the frame goes to 19, 20
// and 21, and the fourth call, beginning at 21, hands over past WALK's 20.4. From 30 it goes to
// 31, 32, 33 and 34, and the fifth call hands over past the transition's stop of 33.
TEST_F(Anim3DTest, HandOverAtTheEndBound)
{
    struct Case {
        const char* name;
        std::uint8_t running;
        float frame;
        int stepsBeforeHandOver;
    };
    // Snippet 0 (IDLE) ends at 100, the current WALK at 20, the transition span is 30 to 33.
    const Case cases[] = {
        // Armed by a key and never started: WALK plays on until a step begins at 20.4 or later.
        { "armed waits for the current snippet's stop", 0, 18.0f, 3 },
        // Started: the transition's own stop bounds it, not the stop of snippet 0.
        { "running ends at its own stop", 1, 30.0f, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Anim3D anim;
        anim.snippets.push_back(MakeSnippet("IDLE", 0, 100, LoopMode::kLoop));
        anim.snippets.push_back(MakeSnippet("WALK", 10, 20, LoopMode::kNone));
        anim.snippets.push_back(MakeSnippet("JUMP", 40, 50, LoopMode::kNone));
        anim.transitions.push_back(MakeTransition("JUMP", 30, 33, 42, TargetCode::kAny));
        anim.PlaySnippet("WALK");
        anim.pendingTransition = &anim.transitions[0];
        anim.transitionRunning = c.running;
        // Puts the index on IDLE, whose stop of 100 would let the transition run on, while WALK's
        // stop of 20 would end it at once; four steps fit only the transition's own stop.
        if (c.running == 1)
            anim.currentIndex = 0;
        anim.frame = c.frame;
        for (int i = 0; i < c.stepsBeforeHandOver; ++i) {
            ASSERT_FALSE(anim.Advance()) << "step " << i;
            EXPECT_FLOAT_EQ(anim.frame, c.frame + static_cast<float>(i + 1));
        }
        EXPECT_TRUE(anim.Advance());
        EXPECT_STREQ(anim.GetSnippetName(), "JUMP");
        EXPECT_EQ(anim.currentIndex, 2);
        // The entry frame 42 counts, not JUMP's start at 40.
        EXPECT_FLOAT_EQ(anim.frame, 42.0f);
        EXPECT_EQ(anim.pendingTransition, nullptr);
        EXPECT_EQ(anim.transitionRunning, 0);
    }
}

TEST_F(Anim3DTest, MissingSnippetShowsTheMessage)
{
    Anim3D anim;
    anim.snippets.push_back(MakeSnippet("IDLE", 0, 10, LoopMode::kLoop));
    anim.snippets.push_back(MakeSnippet("RUN", 20, 30, LoopMode::kLoop));
    anim.transitions.push_back(MakeTransition("NOWHERE", 0, 0, 7, TargetCode::kAny));
    EXPECT_EQ(anim.GetSnippetName(), nullptr);
    EXPECT_EQ(anim.PlaySnippet("run"), 1);
    // RUN starts at 20, so a restart by the failed call below would show.
    anim.frame = 25.0f;
    anim.backward = 1;

    // PlaySnippet of a missing name changes nothing.
    EXPECT_EQ(anim.PlaySnippet("FLY"), 0);
    EXPECT_EQ(anim.currentIndex, 1);
    EXPECT_FLOAT_EQ(anim.frame, 25.0f);
    EXPECT_EQ(anim.backward, 1);
    EXPECT_STREQ(anim.GetSnippetName(), "RUN");
    // A failed lookup answers 0, which is also the first snippet's index; the hand-over below
    // lands on that snippet, IDLE.
    EXPECT_EQ(anim.FindSnippet("Fly"), 0);

    // A hand-over to a missing target goes on with the first snippet at the entry frame.
    anim.pendingTransition = &anim.transitions[0];
    // RUN stops at 30, so a step that begins at 31 hands over at once.
    anim.frame = 31.0f;
    EXPECT_TRUE(anim.Advance());
    EXPECT_STREQ(anim.GetSnippetName(), "IDLE");
    EXPECT_FLOAT_EQ(anim.frame, 7.0f);

    // The texts quote the name as the caller wrote it.
    const std::vector<std::string> expected = { "Snippet \"FLY\" could not be found.",
        "Snippet \"Fly\" could not be found.", "Snippet \"NOWHERE\" could not be found." };
    EXPECT_EQ(boxes, expected);

    // Without snippets every name is missing and advancing does nothing.
    Anim3D empty;
    EXPECT_FALSE(empty.Advance());
    EXPECT_FLOAT_EQ(empty.frame, 0.0f);
    EXPECT_EQ(empty.PlaySnippet("IDLE"), 0);
    // Three boxes came before, and the one for IDLE makes four; advancing without snippets shows
    // none.
    EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(Anim3DTest, CopySurvivesItsSource)
{
    Anim3D copy;
    {
        auto source = std::make_unique<Anim3D>("ZORBY");
        source->snippets.push_back(MakeSnippet("IDLE", 0, 10, LoopMode::kLoop));
        source->snippets.push_back(MakeSnippet("JUMP", 20, 30, LoopMode::kNone, { { 25, 1 }, { 26, 0 } }));
        source->transitions.push_back(MakeTransition("IDLE", 1, 2, 3, TargetCode::kAny));
        source->transitions.push_back(MakeTransition("JUMP", 4, 5, 6, TargetCode::kBlank));
        // The second snippet and transition are used, so a copy that fell back on the first
        // entries would fail.
        source->PlaySnippet("JUMP");
        source->frame = 26.5f;
        source->backward = 1;
        source->pendingTransition = &source->transitions[1];
        // The source dies with this block, so the copy's pointers must lead into its own vectors;
        // taken over as they are, they would dangle.
        copy.CopyFrom(*source);
    }
    EXPECT_EQ(copy.currentSnippet, &copy.snippets[1]);
    EXPECT_EQ(copy.pendingTransition, &copy.transitions[1]);
    EXPECT_EQ(copy.currentIndex, 1);
    EXPECT_FLOAT_EQ(copy.frame, 26.5f);
    EXPECT_EQ(copy.backward, 1);
    EXPECT_STREQ(copy.GetSnippetName(), "JUMP");
    ASSERT_EQ(copy.snippets[1].keys.size(), 2u);
    EXPECT_EQ(copy.snippets[1].keys[0].frame, 25);
    EXPECT_EQ(copy.pendingTransition->targetSnippet, "JUMP");
}

} // namespace
} // namespace engine
