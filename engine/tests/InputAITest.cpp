#include "engine/input/InputAI.h"

#include "engine/core/FrameClock.h"
#include "engine/input/VJoystick.h"
#include "engine/tests/InputTestSupport.h"

namespace {

using namespace engine;

class InputAITest : public ::testing::Test {
protected:
    InputAITest() { CurrentTime = 0; }
    ~InputAITest() override { CurrentTime = 0; }

    // Runs the frames: the calls are made at CurrentTime `time`, the Update a millisecond later.
    struct Frame {
        std::uint32_t time;
        std::vector<std::array<std::uint32_t, 3>> setButtons; // button, state, hold ms
        bool down, pressed, released; // of the watched button after the Update
    };
    void Run(InputAI& ai, std::uint32_t watched, const std::vector<Frame>& frames)
    {
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.time);
            CurrentTime = f.time;
            for (const auto& [button, state, hold] : f.setButtons)
                ai.SetButton(button, static_cast<std::uint8_t>(state), hold);
            CurrentTime = f.time + 1;
            ai.Update();
            EXPECT_EQ(ai.IsDown(watched), f.down);
            EXPECT_EQ(ai.WasPressed(watched), f.pressed);
            EXPECT_EQ(ai.WasReleased(watched), f.released);
        }
    }
};

TEST_F(InputAITest, APressLastsOneFrame)
{
    InputAI ai;
    Run(ai, 1,
        {
            { 0, {}, false, false, false },
            { 10, { { 1, 1, 0 } }, true, true, false },
            { 20, {}, false, false, true },
            { 30, {}, false, false, false },
        });
}

TEST_F(InputAITest, AHoldKeepsTheButtonDownForItsTime)
{
    InputAI ai;
    Run(ai, 1,
        {
            { 100, { { 1, 1, 500 } }, true, true, false }, // the hold starts at the call's time
            { 300, { { 2, 1, 50 } }, true, false, false }, // a second hold while one runs is ignored...
            { 598, {}, true, false, false }, // ...599 - 100 < 500
            { 599, { { 1, 1, 0 } }, false, false, true }, // 600 - 100: forced up, even when set again
            { 700, {}, false, false, false },
        });
    CurrentTime = 800;
    ai.SetButton(2, 1, 0);
    ai.Update();
    EXPECT_TRUE(ai.WasPressed(2)); // the ignored hold's one-frame press counted; so does this one
}

TEST_F(InputAITest, AHoldOfButtonZeroIsReplacedAtOnce)
{
    InputAI ai;
    CurrentTime = 0;
    ai.SetButton(0, 1, 1000);
    ai.Update();
    ai.SetButton(5, 1, 1000); // the held button number is still 0: this hold takes over
    ai.Update();
    CurrentTime = 500;
    ai.Update();
    EXPECT_TRUE(ai.IsDown(5));
    EXPECT_FALSE(ai.IsDown(0));
    ai.SetButton(40, 1, 0); // out of range: ignored
    ai.Update();
    EXPECT_FALSE(ai.IsDown(40));
}

TEST_F(InputAITest, MergesWithItsDirectionSource)
{
    engine::test::InputRig rig("5 keydown UP\n"
                               "5 keydown Z\n"
                               "15 keyup Z\n");
    InputAI ai;
    EXPECT_EQ(ai.GetDirection(), 0u);
    // A virtual pad over the rig's devices, owned by the InputAI.
    auto* pad = new VJoystick();
    pad->SetDirectionSource(rig.keyboard, 2);
    ai.SetDirectionSource(pad);
    rig.FrameAt(10);
    ai.SetButton(6, 1, 0);
    ai.Update();
    EXPECT_EQ(ai.GetDirection(), 1u);
    EXPECT_TRUE(ai.WasPressed(4)); // Z on the keyboard, through the source
    EXPECT_TRUE(ai.WasPressed(6)); // set by the program
    float x = 1.0f;
    float y = 1.0f;
    ai.GetAxis(x, y);
    EXPECT_EQ(x, 0.0f);
    rig.FrameAt(20);
    ai.Update();
    EXPECT_TRUE(ai.WasReleased(4));
    EXPECT_TRUE(ai.WasReleased(6));
    EXPECT_FALSE(ai.IsDown(4));
    ai.SetDirectionSource(nullptr);
    EXPECT_EQ(ai.GetDirection(), 0u);
}

TEST_F(InputAITest, FreesTheSourcesItOwns)
{
    struct Counted final : public InputAI {
        explicit Counted(int& alive)
            : alive_(alive)
        {
            ++alive_;
        }
        ~Counted() override { --alive_; }
        int& alive_;
    };
    int alive = 0;
    {
        InputAI ai;
        ai.SetDirectionSource(new Counted(alive));
        ai.SetDirectionSource(new Counted(alive)); // the first is freed here
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0); // and the second with its owner
}

} // namespace
