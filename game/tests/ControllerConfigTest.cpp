/*
 * Checks how a stored controller record becomes live input: recognising a pad by its product name,
 * deciding whether an attached pad replaces saved bindings, and writing those bindings into the
 * map of one virtual joystick. The tests that call Apply create an input rig first, fill a record
 * with SetDefaults, then read the joystick's map or run frames to see which virtual buttons count
 * as pressed. The gamepad probe and GameVJoystick outlive a single test, so the fixture resets
 * both.
 */
#include "game/settings/ControllerConfig.h"

#include "engine/input/VJoystick.h"
#include "engine/testing/InputTestSupport.h"
#include "game/settings/GameVJoystick.h"
#include "platform/input/ScanCode.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

namespace dik = platform::dik;
using engine::test::InputRig;

class ControllerConfigTest : public testing::Test {
protected:
    ControllerConfigTest() { SetGamepadProbe(nullptr); }
    ~ControllerConfigTest() override
    {
        // The joystick is global and its map points at devices of the test's own rig, so keeping
        // it would carry one test's map into the next.
        DeleteGameVJoystick();
        SetGamepadProbe(nullptr);
    }
};

TEST(GamepadKind, ByProductName)
{
    const struct {
        const char* name;
        // Kind 0 means a name that matched nothing, the empty name included.
        std::uint8_t kind;
    } cases[] = {
        { "Gravis GrIP", 1 },
        { "GRAVIS GRIP", 1 }, // case ignored
        { "Gravis GrIP Pro", 0 }, // the whole name only
        { "Microsoft SideWinder game pad", 2 },
        { "microsoft sidewinder GAME PAD", 2 },
        { "Microsoft SideWinder Freestyle", 3 },
        { "USB Microsoft SideWinder Freestyle Pro", 3 }, // found inside the name
        { "Microsoft SideWinder FreeStyle", 0 }, // with its case
        { "Pad", 0 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GamepadKindOfName(c.name), c.kind);
    }
}

TEST_F(ControllerConfigTest, TheEngineJoystickIsTheGamepadWithoutAProbe)
{
    // The pad's button count and name both come from this line: 10 is reported as the buttons, and
    // the name gives kind 2.
    InputRig rig("0 joystick plain 10 Microsoft SideWinder game pad\n");
    const GamepadInfo pad = ProbeGamepad();
    EXPECT_TRUE(pad.present);
    EXPECT_EQ(pad.buttons, 10u);
    EXPECT_EQ(pad.kind, 2);
    EXPECT_EQ(GetGamepadKind(), 2);
}

TEST_F(ControllerConfigTest, OnlyAnotherKindOfAttachedPadResetsTheBindings)
{
    // The third case needs kNoGamepad to differ from 0: an unrecognised pad still counts as a
    // change from having no pad.
    const struct {
        bool attached;
        std::uint8_t storedKind;
        std::uint8_t padKind;
        bool reset;
    } cases[] = {
        { true, 2, 2, false }, // the same pad
        { true, 2, 1, true }, // another kind
        { true, ControllerConfig::kNoGamepad, 0, true }, // a pad where there was none
        { false, 2, 0, false }, // unplugged: the saved layout stays
        { false, ControllerConfig::kNoGamepad, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attached << " " << int(c.storedKind) << " " << int(c.padKind));
        // The case is captured by value because the probe stays installed after this pass of the
        // loop, until the next pass or the destructor replaces it.
        SetGamepadProbe([c] { return GamepadInfo { c.attached, 10, c.padKind }; });
        ControllerConfig record;
        record.usesGamepad = true;
        record.gamepadKind = c.storedKind;
        // 12 marks a binding as untouched, so any other value in binding 0 afterwards shows that
        // the layout was reset.
        record.bindings.fill(12);
        record.AdoptAttachedGamepad();
        EXPECT_EQ(record.bindings[0] != 12, c.reset);
        // The stored kind changes only together with the bindings. Unplugging a pad of kind 2
        // leaves 2 in the record, although the probe reports 0.
        EXPECT_EQ(record.gamepadKind, c.reset ? c.padKind : c.storedKind);
    }
}

TEST_F(ControllerConfigTest, KeyboardRecordDrivesTheVirtualJoystick)
{
    InputRig rig;
    ControllerConfig keys;
    keys.SetDefaults(true);
    keys.bindings[1] = dik::kJ; // jump
    keys.bindings[9] = dik::kP; // stored, not applied
    keys.bindings[12] = dik::kW; // up
    keys.Apply();
    ASSERT_NE(GameVJoystick, nullptr);
    const engine::VJoystick& pad = *GameVJoystick;
    // Virtual button by binding: 1, 0, 2, 3, 9, 6, 4, 5, 7 for bindings 0-8.
    const std::uint32_t expected[10]
        = { dik::kJ, dik::kLShift, dik::kLMenu, dik::kSpace, dik::kZ, dik::kX, dik::kC, dik::kH, 0, dik::kEscape };
    // The table is the binding order inverted: binding 4 goes to virtual button 9, so Escape is
    // last, and no binding goes to button 8, which keeps a null device and code 0.
    for (std::uint32_t button = 0; button < 10; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(pad.ButtonMap[1][button].device, button == 8 ? nullptr : rig.keyboard);
        EXPECT_EQ(pad.ButtonMap[1][button].code, expected[button]);
    }
    // Searches every slot, since a binding applied by mistake could land in any of them.
    for (const auto& slot : pad.ButtonMap) {
        for (const auto& binding : slot)
            EXPECT_FALSE(binding.device == rig.keyboard && binding.code == dik::kP);
    }
    EXPECT_EQ(pad.DirectionSources[1], rig.keyboard);
    // Directions are not entries of the button map: the keys are written into the keyboard device
    // itself, and slot 1 only names that device as its source.
    EXPECT_EQ(rig.keyboard->DirectionKeys[engine::direction::kUp], dik::kW);
    EXPECT_EQ(rig.keyboard->DirectionKeys[engine::direction::kLeft], dik::kLeft);
    EXPECT_EQ(rig.keyboard->DirectionKeys[engine::direction::kUpLeft], dik::kHome) << "diagonals keep their keys";
    // Mouse buttons 0 and 1 always act as virtual buttons 0 and 1.
    EXPECT_EQ(pad.ButtonMap[2][0].device, rig.mouse);
    EXPECT_EQ(pad.ButtonMap[2][1].code, 1u);
    EXPECT_EQ(pad.DirectionSources[2], rig.mouse);
    EXPECT_EQ(pad.ButtonMap[2][4].device, rig.keyboard) << "the rest of the default map stays";

    // The rebound key jumps; the old one no longer does.
    rig.Hold({ dik::kJ, dik::kW });
    rig.Frame();
    EXPECT_TRUE(pad.WasPressed(0));
    EXPECT_EQ(pad.GetDirection(), engine::direction::kUp);
    rig.Hold({ dik::kLControl });
    rig.Frame();
    EXPECT_FALSE(pad.WasPressed(0));
}

TEST_F(ControllerConfigTest, GamepadRecordDrivesTheJoystickSlot)
{
    InputRig rig("0 joystick plain 10 Microsoft SideWinder game pad\n5 joydown 0 5\n");
    ControllerConfig buttons;
    buttons.SetDefaults(false);
    // SetDefaults takes the kind from the attached pad, so the rig must exist before it is called.
    ASSERT_EQ(buttons.gamepadKind, 2);
    buttons.Apply();
    const engine::VJoystick& pad = *GameVJoystick;
    EXPECT_EQ(pad.ButtonMap[0][0].code, 0u); // binding 1
    EXPECT_EQ(pad.ButtonMap[0][1].code, 1u); // binding 0
    EXPECT_EQ(pad.ButtonMap[0][3].code, 5u); // binding 3: Z
    EXPECT_EQ(pad.ButtonMap[0][9].code, 9u); // binding 4: Start
    EXPECT_EQ(pad.DirectionSources[0], rig.joystick);
    // This frame comes after the scripted press at 5. Raw button 5 is the code of binding 3, which
    // sits on virtual button 3.
    rig.FrameAt(10);
    EXPECT_TRUE(pad.WasPressed(3));
    // A second record reuses the same virtual joystick.
    engine::VJoystick* made = GameVJoystick;
    // The reference taken above stays valid through this second Apply only because the joystick is
    // reused rather than made anew.
    ControllerConfig keys;
    keys.SetDefaults(true);
    keys.Apply();
    EXPECT_EQ(GameVJoystick, made);
    EXPECT_EQ(pad.ButtonMap[0][3].code, 5u) << "the keyboard record leaves the joystick's slot";
}

TEST_F(ControllerConfigTest, WithoutAJoystickTheGamepadRecordMapsNothing)
{
    InputRig rig;
    ControllerConfig buttons;
    buttons.SetDefaults(false);
    EXPECT_EQ(buttons.gamepadKind, ControllerConfig::kNoGamepad);
    buttons.Apply();
    // Apply still creates the virtual joystick when no pad is attached; only the devices in the
    // joystick's slot are null.
    for (const auto& binding : GameVJoystick->ButtonMap[0])
        EXPECT_EQ(binding.device, nullptr);
    EXPECT_EQ(GameVJoystick->DirectionSources[0], nullptr);
}

} // namespace
} // namespace game::test
