#include "engine/input/Reacquire.h"
#include "engine/testing/InputTestSupport.h"
#include "platform/input/InputResult.h"
#include "platform/input/ScanCode.h"

#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace engine;
using engine::test::InputRig;
namespace dik = platform::dik;
namespace pi = platform::inputresult;

// Holds the keys down on the headless keyboard, then reads them.
DirectionCode DirectionWith(InputRig& rig, std::initializer_list<std::uint8_t> keys)
{
    rig.Hold(std::vector<std::uint32_t>(keys.begin(), keys.end()));
    rig.Frame();
    return rig.keyboard->GetDirection();
}

TEST(Keyboard, DirectionOfEveryKeyCombination)
{
    InputRig rig;
    struct Case {
        std::initializer_list<std::uint8_t> keys;
        DirectionCode expected;
    };
    const Case cases[] = {
        { {}, 0 },
        { { dik::kUp }, 1 },
        { { dik::kDown }, 9 },
        { { dik::kLeft }, 5 },
        { { dik::kRight }, 13 },
        { { dik::kUp, dik::kLeft }, 3 },
        { { dik::kUp, dik::kRight }, 15 },
        { { dik::kDown, dik::kLeft }, 7 },
        { { dik::kDown, dik::kRight }, 11 },
        { { dik::kUp, dik::kDown }, 0 },
        { { dik::kLeft, dik::kRight }, 0 },
        { { dik::kUp, dik::kDown, dik::kLeft }, 0 },
        { { dik::kUp, dik::kDown, dik::kLeft, dik::kRight }, 0 },
        { { dik::kHome }, 3 },
        { { dik::kPrior }, 15 },
        { { dik::kEnd }, 7 },
        { { dik::kNext }, 11 },
        { { dik::kHome, dik::kRight }, 3 }, // a diagonal key wins over the straight keys
        { { dik::kNext, dik::kUp, dik::kDown }, 11 },
        { { dik::kHome, dik::kPrior, dik::kEnd, dik::kNext }, 3 }, // tested up-left, up-right, down-left, down-right
        { { dik::kPrior, dik::kEnd, dik::kNext }, 15 },
        { { dik::kEnd, dik::kNext }, 7 },
        { { dik::kA }, 0 },
    };
    for (const Case& c : cases) {
        std::ostringstream keys;
        for (const std::uint8_t key : c.keys)
            keys << int(key) << ' ';
        SCOPED_TRACE(keys.str());
        EXPECT_EQ(DirectionWith(rig, c.keys), c.expected);
    }
}

TEST(Keyboard, PlayerKeysReplaceTheStraightKeys)
{
    InputRig rig;
    rig.keyboard->DirectionKeys[1] = dik::kW;
    rig.keyboard->DirectionKeys[5] = dik::kA;
    EXPECT_EQ(DirectionWith(rig, { dik::kW }), 1u);
    EXPECT_EQ(DirectionWith(rig, { dik::kW, dik::kA }), 3u);
    EXPECT_EQ(DirectionWith(rig, { dik::kUp }), 0u);
    EXPECT_EQ(DirectionWith(rig, { dik::kHome }), 3u);
}

TEST(Keyboard, EdgesNeedTheKeyUpInThePreviousRead)
{
    InputRig rig("0 keydown F12\n"
                 "5 keydown SPACE\n"
                 "25 keyup SPACE\n"
                 "32 keyup F12\n"
                 "35 keydown F12\n");
    struct Frame {
        std::uint32_t time;
        bool spacePressed, spaceDown, spaceReleased, f12Pressed;
    };
    const Frame frames[] = {
        { 10, true, true, false, false }, { 20, false, true, false, false }, // held: no second press
        { 30, false, false, true, false },
        { 40, false, false, false, false }, // F12 went up and down again between two reads: up here,
        { 50, false, false, false, true }, // down again in the next frame
    };
    // F12 is down in the frame before the first one checked, as a key held across the start of a screen.
    rig.FrameAt(0);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.time);
        rig.FrameAt(f.time);
        EXPECT_EQ(rig.keyboard->WasPressed(dik::kSpace), f.spacePressed);
        EXPECT_EQ(rig.keyboard->IsDown(dik::kSpace), f.spaceDown);
        EXPECT_EQ(rig.keyboard->WasReleased(dik::kSpace), f.spaceReleased);
        EXPECT_EQ(rig.keyboard->WasPressed(dik::kF12), f.f12Pressed);
    }
    EXPECT_TRUE(rig.keyboard->IsDown(dik::kF12));
    EXPECT_FALSE(rig.keyboard->IsDown(256));
}

TEST(Keyboard, EveryTapBetweenTwoFramesIsPressedOnce)
{
    // Three taps of A and one of B, each shorter than a frame; C pressed and released at once.
    InputRig rig("1 keydown A\n2 keyup A\n3 keydown A\n4 keyup A\n5 keydown A\n6 keyup A\n"
                 "12 keydown B\n13 keyup B\n"
                 "14 keydown C\n14 keyup C\n");
    rig.FrameAt(0);
    std::string presses;
    std::string releases;
    for (std::uint32_t time = 10; time <= 80; time += 10) {
        rig.FrameAt(time);
        for (const auto& [key, name] : { std::pair { dik::kA, 'A' }, { dik::kB, 'B' }, { dik::kC, 'C' } }) {
            if (rig.keyboard->WasPressed(key))
                presses += name;
            if (rig.keyboard->WasReleased(key))
                releases += name;
        }
        presses += ' ';
        releases += ' ';
    }
    // Every tap is down for one frame and up the next, in the order the taps were made: a key's
    // change waits while a change made before it is still to come.
    EXPECT_EQ(presses, "A  A  A B C  ");
    EXPECT_EQ(releases, " A  A  A B C ");
}

TEST(Keyboard, InTheBackgroundKeepsItsKeysAndReacquiresOnReturn)
{
    InputRig rig("0 keydown LCONTROL\n"
                 "15 deactivate\n"
                 "15 keyup LCONTROL\n"
                 "15 keydown X\n"
                 "35 activate\n");
    rig.FrameAt(10);
    EXPECT_TRUE(rig.keyboard->IsDown(dik::kLControl));
    rig.FrameAt(20);
    // The read fails: both snapshots hold the last keys, so nothing is pressed or released.
    EXPECT_TRUE(rig.keyboard->IsDown(dik::kLControl));
    EXPECT_FALSE(rig.keyboard->WasReleased(dik::kLControl));
    EXPECT_FALSE(rig.keyboard->IsDown(dik::kX));
    EXPECT_EQ(rig.keyboard->GetError(), pi::kOtherAppHasPriority);
    rig.FrameAt(30);
    EXPECT_FALSE(rig.keyboard->WasPressed(dik::kLControl));
    rig.FrameAt(40);
    EXPECT_TRUE(rig.keyboard->WasReleased(dik::kLControl));
    EXPECT_TRUE(rig.keyboard->WasPressed(dik::kX));
}

// A keyboard that never stays acquired: every read answers "lost", every Acquire succeeds.
class SlipperyKeyboard final : public platform::KeyboardDevice {
public:
    explicit SlipperyKeyboard(int& reads)
        : reads_(reads)
    {
    }
    std::uint32_t SetCooperativeLevel(std::uint32_t) override { return pi::kOk; }
    std::uint32_t Acquire() override { return pi::kOk; }
    void Unacquire() override { }
    std::uint32_t GetState(platform::KeyboardState&) override
    {
        ++reads_;
        return pi::kInputLost;
    }

private:
    int& reads_;
};

class SlipperyInput final : public platform::InputSystem {
public:
    int reads = 0;
    std::unique_ptr<platform::KeyboardDevice> CreateKeyboard(std::uint32_t& result) override
    {
        result = pi::kOk;
        return std::make_unique<SlipperyKeyboard>(reads);
    }
    std::unique_ptr<platform::MouseDevice> CreateMouse(std::uint32_t& result) override
    {
        result = pi::kUnsupported;
        return nullptr;
    }
    std::vector<platform::JoystickInfo> EnumJoysticks(bool) override { return {}; }
    std::unique_ptr<platform::JoystickDevice> CreateJoystick(std::uint32_t, std::uint32_t& result) override
    {
        result = pi::kDeviceNotFound;
        return nullptr;
    }
};

TEST(Keyboard, ReacquiringIsBounded)
{
    test::TestPlatform test;
    engine::test::ResetInputGlobals();
    auto input = std::make_unique<SlipperyInput>();
    SlipperyInput* slippery = input.get();
    test.platform.input = std::move(input);
    InputMgr manager;
    manager.Activate();
    TheInputMgr = &manager;
    Keyboard keyboard;
    keyboard.Activate();
    keyboard.Update(); // returns instead of hanging
    EXPECT_EQ(slippery->reads, 1 + kMaxReacquire);
    EXPECT_EQ(keyboard.GetError(), pi::kInputLost);
    keyboard.Deactivate();
    engine::test::ResetInputGlobals();
}

TEST(Keyboard, ActivationWithoutAnInputSystemIsFatal)
{
    test::TestPlatform test;
    engine::test::ResetInputGlobals();
    Keyboard keyboard;
    EXPECT_THROW(keyboard.Activate(), test::ProcessExited);
    EXPECT_EQ(keyboard.GetError(), pi::kNotInitialized);
    ASSERT_EQ(test.messageBox->shown.size(), 1u);
    EXPECT_EQ(test.messageBox->shown[0].icon, platform::MessageIcon::Stop);
}

} // namespace
