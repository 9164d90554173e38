#include "platform/input/headless/HeadlessInput.h"

#include "platform/input/InputResult.h"
#include "platform/input/ScanCode.h"
#include "platform/tests/InputScriptText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
using platform::headless::HeadlessInput;
using platform::headless::InputEvent;
using platform::headless::InputScript;
using platform::test::ParseScriptText;
namespace pi = inputresult;

TEST(InputScript, ParsesDeviceEvents)
{
    std::vector<std::string> errors;
    const InputScript script = ParseScriptText("10 keydown up\n"
                                               "10 keyup LCONTROL\n"
                                               "10 keydown F12\n"
                                               "10 keydown 0x41\n"
                                               "20 mousemove -5 7\n"
                                               "20 mousewheel 120\n"
                                               "20 mousedown 3\n"
                                               "30 joystick ff 12 Pad With  Spaces\n"
                                               "30 joyaxis 0 ry -32768\n"
                                               "30 joyup 1 31\n"
                                               "40 deactivate\n"
                                               "50 mousemove 5\n"
                                               "50 mousedown 4\n"
                                               "50 joystick wireless 4 Pad\n"
                                               "50 joystick ff 33 Pad\n"
                                               "50 joyaxis 0 w 0\n"
                                               "50 joyaxis 0 x 32768\n"
                                               "50 joydown 16 0\n"
                                               "50 joydown 0 32\n"
                                               "50 mousemove 1 2 3\n",
        errors);
    using Kind = InputEvent::Kind;
    struct Expected {
        std::uint32_t message, wParam;
        Kind kind;
        std::uint32_t device, code;
        std::int32_t value, value2;
    };
    const Expected expected[] = {
        { 0, 0, Kind::Key, 0, dik::kUp, 1, 0 }, // no window message for keys without a virtual key
        { 0, 0, Kind::Key, 0, dik::kLControl, 0, 0 },
        { wm::kKeyDown, vk::kF12, Kind::Key, 0, dik::kF12, 1, 0 },
        { wm::kKeyDown, 0x41, Kind::None, 0, 0, 0, 0 }, // a number is a virtual key only
        { 0, 0, Kind::MouseMove, 0, 0, -5, 7 },
        { 0, 0, Kind::MouseWheel, 0, 0, 120, 0 },
        { 0, 0, Kind::MouseButton, 0, 3, 1, 0 },
        { 0, 0, Kind::JoystickAttach, 0, 12, 0, 0 },
        { 0, 0, Kind::JoystickAxis, 0, std::uint32_t(JoystickAxis::Ry), -32768, 0 },
        { 0, 0, Kind::JoystickButton, 1, 31, 0, 0 },
        { wm::kActivateApp, 0, Kind::Focus, 0, 0, 0, 0 },
    };
    ASSERT_EQ(script.Events().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const InputScript::Event& event = script.Events()[i];
        EXPECT_EQ(event.message.message, expected[i].message);
        EXPECT_EQ(event.message.wParam, expected[i].wParam);
        EXPECT_EQ(event.input.kind, expected[i].kind);
        EXPECT_EQ(event.input.device, expected[i].device);
        EXPECT_EQ(event.input.code, expected[i].code);
        EXPECT_EQ(event.input.value, expected[i].value);
        EXPECT_EQ(event.input.value2, expected[i].value2);
    }
    EXPECT_EQ(script.Events()[7].input.name, "Pad With Spaces");
    EXPECT_TRUE(script.Events()[7].input.forceFeedback);
    ASSERT_EQ(errors.size(), 9u);
    EXPECT_EQ(errors[0], "line 12: expected a movement dx dy");
    EXPECT_EQ(errors[1], "line 13: expected a mouse button 0-3");
}

TEST(HeadlessInput, DevicesFollowTheScriptAndTheFocus)
{
    std::vector<std::string> errors;
    ManualClock clock;
    HeadlessInput input(clock,
        ParseScriptText("0 joystick plain 4 Pad\n"
                        "5 keydown SPACE\n"
                        "5 mousemove 3 4\n"
                        "6 mousemove 1 1\n"
                        "6 mousewheel -120\n"
                        "6 mousedown 1\n"
                        "7 joyaxis 0 x 32767\n"
                        "7 joydown 0 3\n"
                        "20 deactivate\n"
                        "30 activate\n",
            errors));
    ASSERT_TRUE(errors.empty());
    std::uint32_t result = 1;
    auto keyboard = input.CreateKeyboard(result);
    auto mouse = input.CreateMouse(result);
    ASSERT_EQ(input.EnumJoysticks(false).size(), 1u);
    EXPECT_TRUE(input.EnumJoysticks(true).empty());
    auto joystick = input.CreateJoystick(input.EnumJoysticks(false)[0].instance, result);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(input.CreateJoystick(99, result), nullptr);
    EXPECT_EQ(result, pi::kDeviceNotFound);

    const std::uint32_t foreground = cooperation::kForeground;
    EXPECT_EQ(keyboard->SetCooperativeLevel(cooperation::kExclusive | cooperation::kNonExclusive | foreground),
        pi::kInvalidArgument);
    EXPECT_EQ(keyboard->SetCooperativeLevel(cooperation::kNonExclusive | foreground), pi::kOk);
    EXPECT_EQ(mouse->SetCooperativeLevel(cooperation::kExclusive | foreground), pi::kOk);
    EXPECT_EQ(joystick->SetCooperativeLevel(cooperation::kExclusive | cooperation::kBackground), pi::kOk);
    KeyboardState keys;
    EXPECT_EQ(keyboard->GetState(keys), pi::kNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), pi::kOk);
    EXPECT_EQ(keyboard->Acquire(), pi::kNoEffect);
    EXPECT_EQ(mouse->Acquire(), pi::kOk);
    EXPECT_EQ(joystick->Acquire(), pi::kOk);
    EXPECT_EQ(joystick->SetRange(JoystickAxis::X, -100, 100), pi::kOk);
    EXPECT_EQ(joystick->SetRange(JoystickAxis::X, 1, 0), pi::kInvalidArgument);
    EXPECT_EQ(joystick->SetDeadZone(JoystickAxis::X, 10001), pi::kInvalidArgument);

    clock.Set(10);
    ASSERT_EQ(keyboard->GetState(keys), pi::kOk);
    EXPECT_EQ(keys.keys[dik::kSpace], kDownBit);
    EXPECT_EQ(keys.keys[dik::kEscape], 0);
    MouseState moved;
    ASSERT_EQ(mouse->GetState(moved), pi::kOk);
    EXPECT_EQ(moved.x, 4);
    EXPECT_EQ(moved.y, 5);
    EXPECT_EQ(moved.z, -120);
    EXPECT_EQ(moved.buttons[1], kDownBit);
    ASSERT_EQ(mouse->GetState(moved), pi::kOk);
    EXPECT_EQ(moved.x, 0); // movement is reported once
    ASSERT_EQ(joystick->Poll(), pi::kOk);
    JoystickState stick;
    ASSERT_EQ(joystick->GetState(stick), pi::kOk);
    EXPECT_EQ(stick.x, 100);
    EXPECT_EQ(stick.y, 0);
    EXPECT_EQ(stick.buttons[3], kDownBit);
    EXPECT_EQ(stick.pov[0], JoystickState::kPovCentred);
    JoystickCaps caps;
    ASSERT_EQ(joystick->GetCapabilities(caps), pi::kOk);
    EXPECT_EQ(caps.buttons, 4u);

    clock.Set(20);
    EXPECT_EQ(keyboard->GetState(keys), pi::kInputLost);
    EXPECT_EQ(keyboard->GetState(keys), pi::kNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), pi::kOtherAppHasPriority);
    EXPECT_EQ(mouse->GetState(moved), pi::kInputLost);
    EXPECT_EQ(joystick->Poll(), pi::kOk); // a background device keeps reading
    clock.Set(30);
    EXPECT_EQ(keyboard->GetState(keys), pi::kNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), pi::kOk);
    EXPECT_EQ(keyboard->GetState(keys), pi::kOk);
}

} // namespace

TEST(InputScript, GateHoldsTheLaterEventsUntilItsFileExists)
{
    const std::filesystem::path gate = std::filesystem::path(::testing::TempDir()) / "input-script-gate";
    std::filesystem::remove(gate);
    std::vector<std::string> errors;
    InputScript script = ParseScriptText("10 keydown F3\n"
                                         "20 gate " + gate.string() + "\n"
                                         "30 keyup F3\n"
                                         "40 close\n",
        errors);
    ASSERT_TRUE(errors.empty());
    std::vector<InputEvent> input;
    std::vector<platform::WindowMessage> messages;
    script.TakeDueInput(1000, input);
    script.TakeDue(1000, messages);
    EXPECT_EQ(input.size(), 1u);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(script.Finished());
    std::ofstream(gate).put('\n');
    // The gate, due at 20, is seen open at 1000: what follows it comes 980 ms later than written.
    script.TakeDueInput(1000, input);
    script.TakeDue(1000, messages);
    ASSERT_EQ(input.size(), 1u);
    script.TakeDueInput(1009, input);
    EXPECT_EQ(input.size(), 1u);
    script.TakeDueInput(1010, input);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[1].value, 0);
    script.TakeDue(1019, messages);
    EXPECT_FALSE(script.Finished());
    script.TakeDue(1020, messages);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(messages.back().message, platform::wm::kClose);
    std::filesystem::remove(gate);
}

TEST(InputScript, GateNeedsOneFile)
{
    std::vector<std::string> errors;
    ParseScriptText("10 gate\n20 gate a b\n", errors);
    EXPECT_EQ(errors, (std::vector<std::string> { "line 1: expected a file", "line 2: expected a file" }));
}
