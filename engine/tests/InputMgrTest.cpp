/*
 * Checks how InputMgr records the attached joysticks in the global TheJoystickTable when it is
 * activated, how CreateNextJoystick hands them out, and how a Joystick turns raw device state into
 * axes, directions and buttons. InputRig feeds most tests from a script of timed events; the
 * set-up failures come from a wrapper around the same headless system. The table and its next
 * index outlive a manager, so tests that build their own manager reset the input globals first.
 */
#include "engine/testing/InputTestSupport.h"
#include "platform/input/InputResult.h"

#include <sstream>

namespace {

using namespace engine;
using engine::test::InputRig;
namespace pi = platform::inputresult;

// One force feedback joystick is enough to leave out every plain one; plain joysticks are recorded
// only when there is no other kind. The order of the script is kept, and the rig's own joystick is
// the first record.
TEST(InputMgr, PrefersForceFeedbackJoysticks)
{
    struct Case {
        const char* script;
        std::vector<std::string> recorded;
    };
    const Case cases[] = {
        { "", {} }, { "0 joystick plain 4 Plain Pad\n0 joystick ff 8 Rumble Pad\n", { "Rumble Pad" } },
        { "0 joystick plain 4 Plain Pad\n0 joystick plain 6 Other Pad\n", { "Plain Pad", "Other Pad" } },
        { "0 joystick ff 4 One\n0 joystick plain 4 Two\n0 joystick ff 4 Three\n", { "One", "Three" } },
        { "100 joystick ff 4 Attached Later\n", {} }, // enumeration happens once, at start-up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        InputRig rig(c.script);
        std::vector<std::string> recorded;
        for (std::uint32_t i = 0; i < TheJoystickTable.count; ++i)
            recorded.push_back(TheJoystickTable.records[i].productName);
        EXPECT_EQ(recorded, c.recorded);
        EXPECT_EQ(TheJoystickTable.found, !c.recorded.empty());
        EXPECT_EQ(rig.joystick != nullptr, !c.recorded.empty());
        if (rig.joystick) {
            EXPECT_EQ(rig.joystick->Instance().productName, c.recorded.front());
        }
    }
}

TEST(InputMgr, HandsOutEachJoystickOnceUntilNextIsMovedBack)
{
    InputRig rig("0 joystick plain 4 First\n0 joystick plain 12 Second\n");
    ASSERT_NE(rig.joystick, nullptr);
    // The rig has already taken the first record, so this call gets the second.
    std::unique_ptr<Joystick> second(rig.manager->CreateNextJoystick());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Instance().productName, "Second");
    EXPECT_EQ(second->GetButtonCount(), 12u);
    EXPECT_EQ(rig.manager->CreateNextJoystick(), nullptr);
    EXPECT_EQ(rig.manager->CreateNextJoystick(), nullptr);
    // The index stops at the number of records: the two calls that returned null did not move it
    // on.
    EXPECT_EQ(TheJoystickTable.next, 2u);

    // The game hands out the joysticks after the first again, to further players; the device
    // stays usable after its earlier owner let go of it.
    second->Deactivate();
    second.reset();
    // Index 1 is the second record. The records themselves stay in the table after being handed
    // out, so moving the index back is enough to get the joystick again.
    TheJoystickTable.next = 1;
    std::unique_ptr<Joystick> again(rig.manager->CreateNextJoystick());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Instance().productName, "Second");
    // Sets the button directly in the headless state, where index 1 is the second joystick, and no
    // script event is needed.
    rig.input->Current().joysticks[1].buttons[3] = true;
    again->Update();
    EXPECT_TRUE(again->IsDown(3));
    EXPECT_FALSE(again->HasError());

    // Without the manager's system no joystick is handed out; the one handed out still reads.
    rig.manager->Deactivate();
    // Moved back so that a record is available again: the null that follows comes from the missing
    // system and not from an exhausted table.
    TheJoystickTable.next = 1;
    EXPECT_EQ(rig.manager->CreateNextJoystick(), nullptr);
    again->Update();
    EXPECT_TRUE(again->IsDown(3));
    again->Deactivate();
}

// Of eighteen joysticks the last two are dropped. Index 15 holding "Pad 15" shows that the
// earliest ones are kept, in their order.
TEST(InputMgr, KeepsTheFirstSixteenJoysticks)
{
    std::ostringstream script;
    for (int i = 0; i < 18; ++i)
        script << "0 joystick plain 2 Pad " << i << '\n';
    InputRig rig(script.str());
    EXPECT_EQ(TheJoystickTable.count, 16u);
    EXPECT_EQ(TheJoystickTable.records[15].productName, "Pad 15");
}

// A missing input system is only recorded as an error: Activate returns and shows no message box,
// unlike a joystick that refuses its set-up, which ends the run.
TEST(InputMgr, WithoutAnInputSystemRecordsNothing)
{
    test::TestPlatform test;
    engine::test::ResetInputGlobals();
    InputMgr manager;
    manager.Activate();
    EXPECT_EQ(manager.GetError(), pi::kNotInitialized);
    EXPECT_EQ(manager.GetInputSystem(), nullptr);
    EXPECT_EQ(manager.CreateNextJoystick(), nullptr);
    EXPECT_TRUE(test.messageBox->shown.empty());
}

// The headless system, with joysticks whose driver refuses one set-up step.
class RefusingInput final : public platform::InputSystem {
public:
    enum class Refuse { Nothing, CooperativeLevel, DeadZone, Create };
    // The wrapped system is held by reference and has to outlive this object.
    RefusingInput(platform::InputSystem& real, std::string refusedName, Refuse refuse)
        : real_(real)
        , refusedName_(std::move(refusedName))
        , refuse_(refuse)
    {
    }
    std::unique_ptr<platform::KeyboardDevice> CreateKeyboard(std::uint32_t& result) override
    {
        return real_.CreateKeyboard(result);
    }
    std::unique_ptr<platform::MouseDevice> CreateMouse(std::uint32_t& result) override
    {
        return real_.CreateMouse(result);
    }
    std::vector<platform::JoystickInfo> EnumJoysticks(bool forceFeedbackOnly) override
    {
        // Kept because CreateJoystick is given only an instance number, while the joystick to
        // refuse is known by its name. A joystick can be refused only after an enumeration has
        // listed it, and each new enumeration replaces the list.
        found_ = real_.EnumJoysticks(forceFeedbackOnly);
        return found_;
    }
    // Defined further down, since it builds a RefusingJoystick and needs that class to be
    // complete.
    std::unique_ptr<platform::JoystickDevice> CreateJoystick(std::uint32_t instance, std::uint32_t& result) override;

private:
    platform::InputSystem& real_;
    std::string refusedName_;
    Refuse refuse_;
    std::vector<platform::JoystickInfo> found_;
};

// Owns the real device and passes calls on to it, except for the one set-up step chosen by
// refuse_. That step returns an error code without reaching the device.
class RefusingJoystick final : public platform::JoystickDevice {
public:
    RefusingJoystick(std::unique_ptr<platform::JoystickDevice> real, RefusingInput::Refuse refuse)
        : real_(std::move(real))
        , refuse_(refuse)
    {
    }
    std::uint32_t SetCooperativeLevel(std::uint32_t flags) override
    {
        return refuse_ == RefusingInput::Refuse::CooperativeLevel ? pi::kInvalidArgument
                                                                  : real_->SetCooperativeLevel(flags);
    }
    std::uint32_t Acquire() override { return real_->Acquire(); }
    void Unacquire() override { real_->Unacquire(); }
    std::uint32_t SetRange(platform::JoystickAxis axis, std::int32_t min, std::int32_t max) override
    {
        return real_->SetRange(axis, min, max);
    }
    std::uint32_t SetDeadZone(platform::JoystickAxis axis, std::uint32_t value) override
    {
        return refuse_ == RefusingInput::Refuse::DeadZone ? pi::kUnsupported : real_->SetDeadZone(axis, value);
    }
    std::uint32_t Poll() override { return real_->Poll(); }
    std::uint32_t GetState(platform::JoystickState& state) override { return real_->GetState(state); }
    std::uint32_t GetCapabilities(platform::JoystickCaps& caps) override { return real_->GetCapabilities(caps); }

private:
    std::unique_ptr<platform::JoystickDevice> real_;
    RefusingInput::Refuse refuse_;
};

std::unique_ptr<platform::JoystickDevice> RefusingInput::CreateJoystick(std::uint32_t instance, std::uint32_t& result)
{
    const bool refused = std::any_of(found_.begin(), found_.end(), [&](const platform::JoystickInfo& info) {
        return info.instance == instance && info.productName == refusedName_;
    });
    if (refused && refuse_ == Refuse::Create) {
        result = pi::kDeviceNotFound;
        return nullptr;
    }
    auto device = real_.CreateJoystick(instance, result);
    // Joysticks that are not refused are wrapped too, with Refuse::Nothing, and so behave just
    // like the real device.
    return std::make_unique<RefusingJoystick>(std::move(device), refused ? refuse_ : Refuse::Nothing);
}

// Good Pad comes first in the script and is set up completely before Bad Pad fails, so the table
// must end with exactly one record. Each case pairs the refused step with the code and the debug
// text that InputMgr has to report for it.
TEST(InputMgr, AJoystickThatRefusesItsSetUpIsLeftOutAndTheRunEnds)
{
    struct Case {
        RefusingInput::Refuse refuse;
        std::uint32_t code;
        const char* debugText;
    };
    const Case cases[] = {
        { RefusingInput::Refuse::Create, pi::kDeviceNotFound, InputMgr::kCreateDeviceFailed },
        { RefusingInput::Refuse::CooperativeLevel, pi::kInvalidArgument, InputMgr::kSetCooperativeLevelFailed },
        { RefusingInput::Refuse::DeadZone, pi::kUnsupported, InputMgr::kSetPropertyFailed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugText);
        test::TestPlatform test;
        // The table is global, so without this reset the records of an earlier test or case would
        // be counted here.
        engine::test::ResetInputGlobals();
        std::istringstream script("0 joystick plain 4 Good Pad\n0 joystick plain 4 Bad Pad\n");
        std::vector<std::string> errors;
        platform::headless::HeadlessInput real(*test.clock, platform::headless::InputScript::Parse(script, errors));
        test.platform.input = std::make_unique<RefusingInput>(real, "Bad Pad", c.refuse);
        InputMgr manager;
        ::testing::internal::CaptureStderr();
        // The end of the program arrives as an exception, which lets the test go on and look at
        // the error, the message box and the table.
        EXPECT_THROW(manager.Activate(), test::ProcessExited);
        // Compares the whole captured output, so the debug text must be the only thing written to
        // stderr during Activate.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.debugText);
        EXPECT_EQ(manager.GetError(), c.code);
        ASSERT_EQ(test.messageBox->shown.size(), 1u);
        EXPECT_EQ(test.messageBox->shown[0].icon, platform::MessageIcon::Stop);
        ASSERT_EQ(TheJoystickTable.count, 1u);
        EXPECT_EQ(TheJoystickTable.records[0].productName, "Good Pad");
        // The wrapper refers to real, which is destroyed before test at the end of the loop body,
        // so the wrapper is dropped first.
        test.platform.input.reset();
        engine::test::ResetInputGlobals();
    }
}

TEST(Joystick, AxesAreScaledWithTheDeadZone)
{
    InputRig rig("0 joystick plain 4 Pad\n");
    ASSERT_NE(rig.joystick, nullptr);
    struct Case {
        std::int32_t rawX, rawY;
        float x, y;
        DirectionCode direction;
    };
    // The value is (share of the half range - 0.2) / 0.8 with the sign kept: 19661 / 32768 is 0.6,
    // which gives 0.4 / 0.8 = 0.5. The direction is 0 at the centre, 5 for negative x, 13 for
    // positive x, 9 for positive y and 3 when both are negative. The last case shows that a slight
    // y beside a full x does not turn the direction into a diagonal.
    const Case cases[] = {
        { 0, 0, 0.0f, 0.0f, 0 }, { 6000, -6500, 0.0f, 0.0f, 0 }, // within 20 % of the travel: the centre
        { 32767, 0, 1.0f, 0.0f, 13 }, { -32768, 0, -1.0f, 0.0f, 5 }, { 0, 32767, 0.0f, 1.0f, 9 },
        { 19661, 0, 0.5f, 0.0f, 13 }, // 60 % of the travel is half of the travel past the dead zone
        { -32768, -32768, -1.0f, -1.0f, 3 },
        { 32767, -8000, 1.0f, -0.06f, 13 }, // (0.244 - 0.2) / 0.8 of the half range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rawX << "," << c.rawY);
        rig.input->Current().joysticks[0].raw[0] = c.rawX;
        rig.input->Current().joysticks[0].raw[1] = c.rawY;
        rig.Frame();
        // Starts outside the range of an axis, so a value that GetAxis failed to write would be
        // noticed.
        float x = 9.0f;
        float y = 9.0f;
        rig.joystick->GetAxis(x, y);
        // The tolerance leaves room for rounded expectations: a raw value of -8000 gives about
        // -0.055, while the table says -0.06.
        EXPECT_NEAR(x, c.x, 0.006f);
        EXPECT_NEAR(y, c.y, 0.006f);
        EXPECT_EQ(rig.joystick->GetDirection(), c.direction);
    }
}

TEST(Joystick, ButtonsAndAFailedPollEndTheUpdates)
{
    InputRig rig("0 joystick ff 32 Pad\n"
                 "5 joydown 0 31\n"
                 "15 joyup 0 31\n"
                 "15 joydown 0 2\n");
    ASSERT_NE(rig.joystick, nullptr);
    rig.FrameAt(10);
    EXPECT_TRUE(rig.joystick->WasPressed(31));
    // The 32 buttons are numbered 0 to 31, so 32 is out of range and reads as up.
    EXPECT_FALSE(rig.joystick->IsDown(32));
    // A background joystick keeps reading while the program is inactive.
    rig.input->Current().focused = false;
    // This frame takes in both events of time 15, so one button is released and another pressed in
    // the same update.
    rig.FrameAt(20);
    EXPECT_TRUE(rig.joystick->WasReleased(31));
    EXPECT_TRUE(rig.joystick->WasPressed(2));

    // After a failure the joystick stops updating.
    rig.joystick->SetError(pi::kDeviceNotFound);
    // Changed only after the error is set, so button 5 could be seen as down only if the joystick
    // still read its device.
    rig.input->Current().joysticks[0].buttons[5] = true;
    rig.FrameAt(30);
    EXPECT_FALSE(rig.joystick->IsDown(5));
    EXPECT_TRUE(rig.joystick->IsDown(2)); // the last state still answers
}

} // namespace
