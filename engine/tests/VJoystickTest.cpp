/*
 * Checks how a VJoystick combines joystick, mouse and keyboard into one set of buttons and one
 * direction. A button has slots that name a device and a code, and its state is taken from all of
 * them together, while the direction comes from the first source in order that shows one. InputRig
 * supplies the devices and plays timed events frame by frame; the pad is made after it, so that
 * the default map finds those devices.
 */
#include "engine/input/VJoystick.h"

#include "engine/tests/InputTestSupport.h"
#include "platform/input/ScanCode.h"

namespace {

using namespace engine;
using engine::test::InputRig;

TEST(VJoystick, DefaultMap)
{
    InputRig rig("0 joystick plain 32 Pad\n");
    ASSERT_NE(rig.joystick, nullptr);
    const VJoystick pad;
    // The keyboard's slot, written as the key numbers of the keyboard.
    const std::uint32_t keys[32] = { 29, 42, 56, 57, 44, 45, 46, 47, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 23, 22, 36,
        37, 38, 50, 49, 35, 205, 203, 200, 208 };
    // Button 3, for example, is joystick button 3, no mouse button and key 57, the space bar
    // pressed in a later test.
    for (std::uint32_t button = 0; button < 32; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(pad.ButtonMap[0][button].device, rig.joystick);
        EXPECT_EQ(pad.ButtonMap[0][button].code, button);
        EXPECT_EQ(pad.ButtonMap[1][button].device, button < 2 ? rig.mouse : nullptr);
        EXPECT_EQ(pad.ButtonMap[1][button].code, button < 2 ? button : 0);
        EXPECT_EQ(pad.ButtonMap[2][button].device, rig.keyboard);
        EXPECT_EQ(pad.ButtonMap[2][button].code, keys[button]);
    }
    EXPECT_EQ(pad.DirectionSources[0], rig.joystick);
    EXPECT_EQ(pad.DirectionSources[1], rig.mouse);
    EXPECT_EQ(pad.DirectionSources[2], nullptr);
}

TEST(VJoystick, WithoutDevicesAnswersNothing)
{
    engine::test::ResetInputGlobals();
    const VJoystick pad;
    // Runs one past the last button, 31, so that 32 has to answer false as well.
    for (std::uint32_t button = 0; button < 33; ++button) {
        EXPECT_FALSE(pad.WasPressed(button));
        EXPECT_FALSE(pad.WasReleased(button));
        EXPECT_FALSE(pad.IsDown(button));
    }
    EXPECT_EQ(pad.GetDirection(), 0u);
    // Starting from 1 proves that GetAxis writes both values even without a device.
    float x = 1.0f;
    float y = 1.0f;
    pad.GetAxis(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(VJoystick, ButtonsAreTheOrOfTheirSlots)
{
    // A line begins with its time. Lines need not be in time order: the mouse goes down at 5
    // although its line follows one for 15.
    InputRig rig("0 joystick plain 32 Pad\n"
                 "5 keydown SPACE\n" // virtual 3
                 "5 joydown 0 3\n"
                 "15 keyup SPACE\n"
                 "5 mousedown 1\n" // virtual 1
                 "25 mouseup 1\n");
    VJoystick pad;
    rig.FrameAt(10);
    EXPECT_TRUE(pad.WasPressed(3));
    EXPECT_TRUE(pad.WasPressed(1));
    // Space went up at 15 while joystick button 3 stays down, so the button counts as released and
    // as down in the same frame.
    rig.FrameAt(20);
    EXPECT_TRUE(pad.IsDown(3)); // still held on the joystick
    EXPECT_FALSE(pad.WasPressed(3));
    EXPECT_TRUE(pad.WasReleased(3)); // released on the keyboard
    rig.FrameAt(30);
    EXPECT_TRUE(pad.WasReleased(1));
    // With the joystick's slot emptied, the space key is the last source left, and it is up.
    pad.MapButton(3, 0, nullptr, 0);
    EXPECT_FALSE(pad.IsDown(3));
    pad.MapButton(40, 0, rig.keyboard, 1); // ignored
    pad.MapButton(3, 5, rig.keyboard, 1);
    EXPECT_FALSE(pad.IsDown(3));
}

TEST(VJoystick, TheFirstSourceWithADirectionWins)
{
    InputRig rig("0 joystick plain 4 Pad\n");
    VJoystick pad;
    // The third source is empty by default, so the keyboard has to be added.
    pad.SetDirectionSource(rig.keyboard, 2);
    struct Case {
        std::int32_t stickX, stickY; // raw joystick axes
        std::int32_t mouseX, mouseY;
        std::uint8_t key;
        DirectionCode expected;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0 }, { -32768, 0, 0, 20, 0, 5 }, // stick left, mouse down: left, never 5 | 9 = 13 (right)
        { 0, 32767, 10, -4, 0, 9 }, // stick down, mouse right: down
        { 0, 0, 0, 20, 0, 9 }, // the mouse alone
        { 0, 0, 0, 0, platform::dik::kLeft, 5 }, // the keyboard alone
        { 0, 0, -10, -10, platform::dik::kRight, 3 }, // the mouse before the keyboard
        { 3000, 0, 0, 0, platform::dik::kDown, 9 }, // a stick within its dead zone shows no direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The state is written before the frame is stepped, and an empty list lets go of the key
        // held in the previous case.
        rig.input->Current().joysticks[0].raw[0] = c.stickX;
        rig.input->Current().joysticks[0].raw[1] = c.stickY;
        rig.input->Current().mouseX = c.mouseX;
        rig.input->Current().mouseY = c.mouseY;
        rig.Hold(c.key ? std::vector<std::uint32_t> { c.key } : std::vector<std::uint32_t> {});
        rig.Frame();
        EXPECT_EQ(pad.GetDirection(), c.expected);
    }
}

} // namespace
