/*
 * Drives scripted input with hand-written scripts and a clock moved by hand, so every read happens
 * at a known time. Script text goes through ParseScriptText. The result is either inspected as an
 * InputScript or given to a HeadlessInput, whose keyboard, mouse and joystick are set to a
 * cooperative level, acquired and then read. The devices share one script: a mouse change not yet
 * read can hold back a later key, and an unread key can hold back a later click. Many expectations
 * therefore depend on the order of the reads as much as on the time.
 */
#include "platform/input/headless/HeadlessInput.h"

#include "platform/input/InputResult.h"
#include "platform/input/ScanCode.h"
#include "platform/tests/InputScriptText.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace platform;
using platform::headless::HeadlessInput;
using platform::headless::InputEvent;
using platform::headless::InputScript;
using platform::test::ParseScriptText;
namespace pi = inputresult;

// Eleven good lines are followed by nine bad ones. The bad ones mostly sit just past a limit that
// a good line reaches: mouse button 3 passes and 4 fails, joystick button 31 passes and 32 fails,
// axis value -32768 passes and 32768 fails.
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
    // One script line yields both a window message and a device event, and either half may be
    // empty. A zero message or Kind::None marks the empty half.
    struct Expected {
        std::uint32_t message, wParam;
        Kind kind;
        std::uint32_t device, code;
        std::int32_t value, value2;
    };
    // The rows stand in script order. For a joystick being attached, code carries its number of
    // buttons (12); for a button or key, value is 1 for down and 0 for up.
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
    // This has to stop the test on a mismatch, because the loop below indexes the events by the
    // length of the expected table.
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
    // The script has two spaces between "With" and "Spaces": the name is put together from words,
    // so a run of spaces becomes one.
    EXPECT_EQ(script.Events()[7].input.name, "Pad With Spaces");
    EXPECT_TRUE(script.Events()[7].input.forceFeedback);
    ASSERT_EQ(errors.size(), 9u);
    EXPECT_EQ(errors[0], "line 12: expected a movement dx dy");
    EXPECT_EQ(errors[1], "line 13: expected a mouse button 0-3");
}

// Follows three devices through one session: setting up, reading, losing the focus at 20 and
// regaining it at 30. The keyboard and mouse are foreground devices and the joystick is a
// background one, so the loss of focus must touch just the first two.
TEST(HeadlessInput, DevicesFollowTheScriptAndTheFocus)
{
    std::vector<std::string> errors;
    ManualClock clock;
    HeadlessInput input(clock,
        ParseScriptText("0 joystick plain 4 Pad\n"
                        "5 keydown SPACE\n"
                        "5 mousedown 1\n"
                        "5 mousemove 4 5\n"
                        "6 mousewheel -120\n"
                        "7 joyaxis 0 x 32767\n"
                        "7 joydown 0 3\n"
                        "20 deactivate\n"
                        "30 activate\n",
            errors));
    ASSERT_TRUE(errors.empty());
    // Starts at a value other than the one expected later, so that the failed CreateJoystick below
    // is seen to write its own result.
    std::uint32_t result = 1;
    auto keyboard = input.CreateKeyboard(result);
    auto mouse = input.CreateMouse(result);
    // The joystick line is due at 0, so the pad is listed before the clock is moved. It is a plain
    // one, which is why the list restricted to force feedback is empty.
    ASSERT_EQ(input.EnumJoysticks(false).size(), 1u);
    EXPECT_TRUE(input.EnumJoysticks(true).empty());
    auto joystick = input.CreateJoystick(input.EnumJoysticks(false)[0].instance, result);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(input.CreateJoystick(99, result), nullptr);
    EXPECT_EQ(result, pi::kDeviceNotFound);

    const std::uint32_t foreground = cooperation::kForeground;
    // Exclusive and non-exclusive exclude each other, so asking for both is refused. The valid
    // level set next still succeeds after the refusal.
    EXPECT_EQ(keyboard->SetCooperativeLevel(cooperation::kExclusive | cooperation::kNonExclusive | foreground),
        pi::kInvalidArgument);
    EXPECT_EQ(keyboard->SetCooperativeLevel(cooperation::kNonExclusive | foreground), pi::kOk);
    EXPECT_EQ(mouse->SetCooperativeLevel(cooperation::kExclusive | foreground), pi::kOk);
    EXPECT_EQ(joystick->SetCooperativeLevel(cooperation::kExclusive | cooperation::kBackground), pi::kOk);
    KeyboardState keys;
    // Setting the level does not acquire the device: reading needs Acquire first, and a second
    // Acquire reports that it changed nothing.
    EXPECT_EQ(keyboard->GetState(keys), pi::kNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), pi::kOk);
    EXPECT_EQ(keyboard->Acquire(), pi::kNoEffect);
    EXPECT_EQ(mouse->Acquire(), pi::kOk);
    EXPECT_EQ(joystick->Acquire(), pi::kOk);
    // The raw axis value will be scaled into this range. The reversed range that follows is
    // refused and must leave this one in force, as the reading of 100 further down shows.
    EXPECT_EQ(joystick->SetRange(JoystickAxis::X, -100, 100), pi::kOk);
    EXPECT_EQ(joystick->SetRange(JoystickAxis::X, 1, 0), pi::kInvalidArgument);
    EXPECT_EQ(joystick->SetDeadZone(JoystickAxis::X, 10001), pi::kInvalidArgument);

    // Makes the lines at 5, 6 and 7 due, but not yet the loss of focus at 20.
    clock.Set(10);
    ASSERT_EQ(keyboard->GetState(keys), pi::kOk);
    EXPECT_EQ(keys.keys[dik::kSpace], kDownBit);
    EXPECT_EQ(keys.keys[dik::kEscape], 0);
    MouseState moved;
    // One read gathers the press, the move and the wheel. The press stands before the move in the
    // script, so it has no pointer movement to wait for.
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
    // The script's 32767 is the top of the raw axis and lands on the top of the range, 100. The y
    // axis was not moved and rests at 0.
    EXPECT_EQ(stick.x, 100);
    EXPECT_EQ(stick.y, 0);
    EXPECT_EQ(stick.buttons[3], kDownBit);
    EXPECT_EQ(stick.pov[0], JoystickState::kPovCentred);
    JoystickCaps caps;
    ASSERT_EQ(joystick->GetCapabilities(caps), pi::kOk);
    EXPECT_EQ(caps.buttons, 4u);

    // The focus goes away at this time. The first read of a foreground device reports the loss
    // once; after that it is simply not acquired, and it can't be acquired again until the focus
    // is back.
    clock.Set(20);
    EXPECT_EQ(keyboard->GetState(keys), pi::kInputLost);
    EXPECT_EQ(keyboard->GetState(keys), pi::kNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), pi::kOtherAppHasPriority);
    EXPECT_EQ(mouse->GetState(moved), pi::kInputLost);
    EXPECT_EQ(joystick->Poll(), pi::kOk); // a background device keeps reading
    clock.Set(30);
    // Regaining the focus does not acquire the device again. The program has to call Acquire
    // itself before reads succeed.
    EXPECT_EQ(keyboard->GetState(keys), pi::kNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), pi::kOk);
    EXPECT_EQ(keyboard->GetState(keys), pi::kOk);
}

// What one read of the mouse shows: the left and right buttons (D down, u up) and the movement.
std::string ReadMouse(MouseDevice& mouse)
{
    MouseState state;
    // A failed read turns into text that matches no expected reading, so the comparison in the
    // calling test reports it.
    if (mouse.GetState(state) != pi::kOk)
        return "failed";
    const auto button = [&](int index) { return state.buttons[index] == kDownBit ? 'D' : 'u'; };
    // The braces make a string of the two characters. Parentheses would pick the constructor
    // taking a count and a character, and 'D', which is 68, would give 68 copies of the second
    // letter.
    return std::string { button(0), button(1) } + " " + std::to_string(state.x);
}

// A keyboard and a mouse of the input, both acquired in the foreground.
void AcquireKeyboardAndMouse(
    HeadlessInput& input, std::unique_ptr<KeyboardDevice>& keyboard, std::unique_ptr<MouseDevice>& mouse)
{
    std::uint32_t result = 1;
    keyboard = input.CreateKeyboard(result);
    mouse = input.CreateMouse(result);
    const std::uint32_t foreground = cooperation::kNonExclusive | cooperation::kForeground;
    // A failed ASSERT returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The level is set before the device is acquired.
    ASSERT_EQ(keyboard->SetCooperativeLevel(foreground), pi::kOk);
    ASSERT_EQ(mouse->SetCooperativeLevel(foreground), pi::kOk);
    ASSERT_EQ(keyboard->Acquire(), pi::kOk);
    ASSERT_EQ(mouse->Acquire(), pi::kOk);
}

TEST(HeadlessInput, EachMouseButtonChangeIsRead)
{
    std::vector<std::string> errors;
    ManualClock clock;
    // A slow program reads the mouse once after all of it: each button's changes are handed out
    // one a read, with what the script does after a change that waited.
    HeadlessInput input(clock,
        ParseScriptText("10 mousedown 0\n"
                        "11 mouseup 0\n"
                        "12 mousemove 5 0\n"
                        "12 keydown SPACE\n"
                        "13 mousedown 1\n"
                        "14 mouseup 1\n"
                        "15 mousemove 7 0\n",
            errors));
    ASSERT_TRUE(errors.empty());
    std::unique_ptr<KeyboardDevice> keyboard;
    std::unique_ptr<MouseDevice> mouse;
    ASSERT_NO_FATAL_FAILURE(AcquireKeyboardAndMouse(input, keyboard, mouse));
    clock.Set(100);
    KeyboardState keys;
    // The mouse has not been read yet, so the left button's changes at 10 and 11 are still waiting
    // and the key press at 12 waits behind them.
    ASSERT_EQ(keyboard->GetState(keys), pi::kOk);
    EXPECT_EQ(keys.keys[dik::kSpace], 0);
    EXPECT_EQ(ReadMouse(*mouse), "Du 0");
    // The right button's press waits for two reads of the pointer's move before it.
    EXPECT_EQ(ReadMouse(*mouse), "uu 5");
    // The second mouse read took the release at 11. That let through the move and the key press,
    // both at 12, so the keyboard now sees the key down.
    ASSERT_EQ(keyboard->GetState(keys), pi::kOk);
    EXPECT_EQ(keys.keys[dik::kSpace], kDownBit);
    EXPECT_EQ(ReadMouse(*mouse), "uu 0");
    // The pointer moved in the second read, the third showed it at rest, and the press at 13 comes
    // in this fourth one. The release at 14 and the move at 15 then share the fifth.
    EXPECT_EQ(ReadMouse(*mouse), "uD 0");
    EXPECT_EQ(ReadMouse(*mouse), "uu 7");
    EXPECT_EQ(ReadMouse(*mouse), "uu 0");
}

TEST(HeadlessInput, EachMoveIsReadAndAPressWaitsForThePointersArrival)
{
    struct Case {
        const char* name;
        const char* script;
        // One entry for each call of ReadMouse, in order.
        std::vector<std::string> reads;
    };
    const Case cases[] = {
        // A program that fell behind takes the move and the press together: the press comes two
        // reads after the read that moved the pointer, and the release after it.
        { "a move and a press in one read", "10 mousemove 4 0\n11 mousedown 0\n12 mouseup 0\n",
            { "uu 4", "uu 0", "Du 0", "uu 0" } },
        { "a press without a move", "10 mousedown 0\n11 mouseup 0\n", { "Du 0", "uu 0" } },
        // A move to the corner and one from there, never summed into one that ends at the edge.
        { "two moves", "10 mousemove -4000 0\n11 mousemove 300 0\n", { "uu -4000", "uu 300", "uu 0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        ManualClock clock;
        HeadlessInput input(clock, ParseScriptText(c.script, errors));
        ASSERT_TRUE(errors.empty());
        std::uint32_t result = 1;
        auto mouse = input.CreateMouse(result);
        ASSERT_EQ(mouse->SetCooperativeLevel(cooperation::kExclusive | cooperation::kForeground), pi::kOk);
        ASSERT_EQ(mouse->Acquire(), pi::kOk);
        // The whole script is due at once, so what a read shows is decided by the number of reads
        // before it and not by the time.
        clock.Set(100);
        for (const std::string& read : c.reads)
            EXPECT_EQ(ReadMouse(*mouse), read);
    }
}

// A slow program reads the keys of a word one change a read; the click the script makes after the
// word waits until the keyboard has read its last key's press.
TEST(HeadlessInput, AClickAfterTypingNeverOvertakesTheKeys)
{
    std::vector<std::string> errors;
    ManualClock clock;
    HeadlessInput input(
        clock, ParseScriptText("10 keydown A\n11 keyup A\n12 keydown A\n13 keyup A\n14 mousedown 0\n", errors));
    ASSERT_TRUE(errors.empty());
    std::unique_ptr<KeyboardDevice> keyboard;
    std::unique_ptr<MouseDevice> mouse;
    ASSERT_NO_FATAL_FAILURE(AcquireKeyboardAndMouse(input, keyboard, mouse));
    clock.Set(100);
    std::string reads;
    // The keyboard is read before the mouse in each frame. The third frame therefore shows the
    // second press of the key and the click together: the keyboard read has just taken the last
    // press, which frees the click for the mouse read after it.
    for (int frame = 0; frame < 4; ++frame) {
        KeyboardState keys;
        ASSERT_EQ(keyboard->GetState(keys), pi::kOk);
        reads += keys.keys[dik::kA] == kDownBit ? "A" : "a";
        reads += ReadMouse(*mouse)[0];
        reads += " ";
    }
    // The second letter of each pair is the left button. It stays up for two frames while the key
    // goes down and up, and is still down in the fourth, when the key's last release is read.
    EXPECT_EQ(reads, "Au au AD aD ");
}

// A button change may hold back later events just while some mouse can read it. Otherwise a
// program that uses the keyboard alone would wait for a mouse read that never comes.
TEST(HeadlessInput, ButtonChangesHoldNothingWhileNoMouseIsRead)
{
    enum class Mouse { None, NotAcquired, Unfocused, Read };
    struct Case {
        const char* name;
        Mouse mouse;
        bool keyHeld;
    };
    const Case cases[] = {
        { "no mouse", Mouse::None, false },
        { "a mouse never acquired", Mouse::NotAcquired, false },
        { "an acquired mouse without the focus", Mouse::Unfocused, false },
        { "an acquired mouse with the focus", Mouse::Read, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        ManualClock clock;
        HeadlessInput input(clock,
            ParseScriptText(std::string(c.mouse == Mouse::Unfocused ? "5 deactivate\n" : "")
                    + "10 mousedown 0\n"
                      "11 mouseup 0\n"
                      "12 keydown SPACE\n",
                errors));
        ASSERT_TRUE(errors.empty());
        std::uint32_t result = 1;
        auto keyboard = input.CreateKeyboard(result);
        // The keyboard is a background device so that it still reads in the case where the script
        // takes the focus away at 5.
        ASSERT_EQ(keyboard->SetCooperativeLevel(cooperation::kNonExclusive | cooperation::kBackground), pi::kOk);
        ASSERT_EQ(keyboard->Acquire(), pi::kOk);
        std::unique_ptr<MouseDevice> mouse;
        if (c.mouse != Mouse::None) {
            mouse = input.CreateMouse(result);
            ASSERT_EQ(mouse->SetCooperativeLevel(cooperation::kExclusive | cooperation::kForeground), pi::kOk);
        }
        // Must come before the clock moves: once the loss of focus at 5 is due, a foreground
        // device can no longer be acquired.
        if (c.mouse == Mouse::Unfocused || c.mouse == Mouse::Read)
            ASSERT_EQ(mouse->Acquire(), pi::kOk);
        clock.Set(100);
        KeyboardState keys;
        ASSERT_EQ(keyboard->GetState(keys), pi::kOk);
        // With a readable mouse, the release at 11 waits for a read and the key press at 12 stays
        // behind it. In the other three cases nothing waits and the key is down at once.
        EXPECT_EQ(keys.keys[dik::kSpace], c.keyHeld ? 0 : kDownBit);
    }
}

} // namespace

TEST(InputScript, GateHoldsTheLaterEventsUntilItsFileExists)
{
    const std::filesystem::path gate = std::filesystem::path(::testing::TempDir()) / "input-script-gate";
    // A file left by an earlier run would open the gate at the first take.
    std::filesystem::remove(gate);
    std::vector<std::string> errors;
    InputScript script = ParseScriptText("10 keydown F3\n"
                                         "20 gate "
            + gate.string()
            + "\n"
              "30 keyup F3\n"
              "40 close\n",
        errors);
    ASSERT_TRUE(errors.empty());
    std::vector<InputEvent> input;
    // Device events and window messages are taken from the script separately, so the test asks for
    // both at each stage.
    const auto takeInput = [&](std::uint32_t now) {
        script.TakeDueInput(now, [&](const InputEvent& event) {
            input.push_back(event);
            return true;
        });
    };
    std::vector<platform::WindowMessage> messages;
    takeInput(1000);
    // F3 has a virtual key, so its press counts once as input and once as a message. The release
    // and the close are long due at 1000 but stand behind the gate.
    script.TakeDue(1000, messages);
    EXPECT_EQ(input.size(), 1u);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(script.Finished());
    // The temporary stream closes at the end of this statement, so the file exists before the
    // script is asked again.
    std::ofstream(gate).put('\n');
    // The gate, due at 20, is seen open at 1000: what follows it comes 980 ms later than written.
    takeInput(1000);
    script.TakeDue(1000, messages);
    ASSERT_EQ(input.size(), 1u);
    // The release was written for 30 and now comes at 30 + 980 = 1010, so 1009 is one millisecond
    // early.
    takeInput(1009);
    EXPECT_EQ(input.size(), 1u);
    takeInput(1010);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[1].value, 0);
    // The close moves by the same amount, to 40 + 980 = 1020. The script is finished once that
    // last event has been taken.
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
    // Comparing the whole list also checks that neither line adds a second error.
    EXPECT_EQ(errors, (std::vector<std::string> { "line 1: expected a file", "line 2: expected a file" }));
}
