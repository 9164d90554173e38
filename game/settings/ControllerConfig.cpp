/*
 * Turns a set of 14 bindings into mappings on the game's virtual joystick, and fills, reads and
 * writes that set. Defaults depend on the attached gamepad, which is asked for through a
 * replaceable probe that falls back to the engine's joystick. The flag usesGamepad decides how the
 * numbers are understood: as gamepad buttons or as scan codes, each with its own range and unbound
 * value. Changing the bindings has no effect on play until Apply copies them to the virtual
 * joystick.
 */
#include "game/settings/ControllerConfig.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/GlobalState.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"
#include "game/settings/GameVJoystick.h"
#include "platform/text/AsciiCase.h"

namespace game {
namespace {

// Indexed by binding: 0-8 go through kVirtualButtonOfBinding and 10-13 are left, right, up and
// down in that order, so left is 203 and up is 200.
constexpr std::array<std::uint32_t, ControllerConfig::kBindings> kKeyboardDefaults
    = { 42, 29, 56, 57, 1, 46, 44, 45, 35, 16, 203, 205, 200, 208 };

// Bindings 0-9 of the three known gamepads.
constexpr std::uint32_t kGamepadDefaults[3][10] = {
    { 1, 0, 2, 3, 9, 6, 4, 5, 8, 7 },
    { 1, 0, 2, 5, 9, 3, 6, 7, 4, 8 },
    { 1, 0, 2, 3, 8, 4, 6, 7, 5, 9 },
};

// The virtual button that each of bindings 0-8 drives; binding 9 drives none.
constexpr std::uint32_t kVirtualButtonOfBinding[9] = { 1, 0, 2, 3, 9, 6, 4, 5, 7 };
// Bindings 10-13: the keyboard's direction keys.
constexpr std::size_t kLeftBinding = 10;
constexpr std::size_t kRightBinding = 11;
constexpr std::size_t kUpBinding = 12;
constexpr std::size_t kDownBinding = 13;
// The virtual joystick's slots: the record's device, the keyboard's record, the mouse.
constexpr std::uint32_t kGamepadSlot = 0;
constexpr std::uint32_t kKeyboardSlot = 1;
constexpr std::uint32_t kMouseSlot = 2;

GamepadInfo EngineJoystick()
{
    engine::Joystick* joystick = engine::TheJoystick;
    if (joystick == nullptr)
        return {};
    return { true, joystick->GetButtonCount(), GamepadKindOfName(joystick->Instance().productName) };
}

// A function-local static is built on first use, so the registration below can run during static
// initialisation without depending on its order.
GamepadProbe& CurrentProbe()
{
    static GamepadProbe probe;
    return probe;
}

// The constant exists for the side effect of its initialiser. The reset it registers empties the
// probe, which sends ProbeGamepad back to the engine's joystick.
[[maybe_unused]] const bool kControllerConfigRegistered
    = engine::globals::Register({ "CurrentProbe()::probe" }, [] { CurrentProbe() = nullptr; });

} // namespace

void SetGamepadProbe(GamepadProbe probe)
{
    CurrentProbe() = std::move(probe);
}

GamepadInfo ProbeGamepad()
{
    return CurrentProbe() ? CurrentProbe()() : EngineJoystick();
}

std::uint8_t GetGamepadKind()
{
    const GamepadInfo pad = ProbeGamepad();
    return pad.present ? pad.kind : 0;
}

std::uint8_t GamepadKindOfName(std::string_view productName)
{
    // The comparison takes a C string and a string_view need not end in a null, so the name is
    // copied first.
    const std::string name(productName);
    if (platform::EqualsIgnoreCase(name.c_str(), "Gravis GrIP"))
        return 1;
    if (platform::EqualsIgnoreCase(name.c_str(), "Microsoft SideWinder game pad"))
        return 2;
    // Only this name is looked for inside the product name, and with its case.
    if (productName.find("Microsoft SideWinder Freestyle") != std::string_view::npos)
        return 3;
    return 0;
}

void ControllerConfig::Clear()
{
    bindings.fill(0);
    usesGamepad = false;
}

void ControllerConfig::SetDefaults(bool keyboard)
{
    // Writes the bindings alone; usesGamepad, buttonCount and gamepadKind keep their values.
    if (keyboard) {
        bindings = kKeyboardDefaults;
        return;
    }
    usesGamepad = true;
    const GamepadInfo pad = ProbeGamepad();
    if (pad.present)
        buttonCount = static_cast<std::uint8_t>(pad.buttons);
    // A pad without buttons counts as no gamepad: all 14 bindings become unbound and the kind
    // becomes 4, which no attached pad reports.
    if (!pad.present || pad.buttons == 0) {
        bindings.fill(kNoButton);
        gamepadKind = kNoGamepad;
        return;
    }
    // Kinds 1-3 pick rows 0-2 of the table, so the kind must be checked before it is used as an
    // index. Bindings 10-13 stay as they were.
    if (pad.kind >= 1 && pad.kind <= 3) {
        for (std::size_t i = 0; i < 10; ++i)
            bindings[i] = kGamepadDefaults[pad.kind - 1][i];
        gamepadKind = pad.kind;
        return;
    }
    // An unknown pad gets each binding on the button of the same number: with 6 buttons, bindings
    // 0-5 are 0-5 and 6-9 are 31.
    for (std::uint32_t i = 0; i < 10; ++i)
        bindings[i] = i < pad.buttons ? i : kNoButton;
    gamepadKind = 0;
}

void ControllerConfig::AdoptAttachedGamepad()
{
    if (ProbeGamepad().present && gamepadKind != GetGamepadKind())
        SetDefaults(false);
}

void ControllerConfig::Load(engine::BinaryFile& file)
{
    // The order must match Save: 14 bindings of 4 bytes and three single bytes make the 59-byte
    // record.
    for (std::uint32_t& binding : bindings)
        binding = file.GetU32();
    buttonCount = file.GetU8();
    usesGamepad = file.GetU8() != 0;
    gamepadKind = file.GetU8();
    // A binding beyond any button or scan code is unbound.
    const std::uint32_t last = usesGamepad ? kNoButton : kMaxScanCode;
    // The limit depends on usesGamepad, so the bindings can be checked only after the flag is
    // read. A 40 becomes 31 in a gamepad record but stays 40 in a keyboard one, where 300 becomes
    // 255.
    const std::uint32_t unbound = usesGamepad ? kNoButton : kUnboundKey;
    for (std::uint32_t& binding : bindings) {
        if (binding > last)
            binding = unbound;
    }
}

void ControllerConfig::Save(engine::BinaryFile& file) const
{
    for (const std::uint32_t binding : bindings)
        file.PutU32(binding);
    file.PutU8(buttonCount);
    file.PutU8(usesGamepad ? 1 : 0);
    file.PutU8(gamepadKind);
}

void ControllerConfig::Apply() const
{
    if (GameVJoystick == nullptr) {
        GameVJoystick = new engine::VJoystick();
        GameVJoystick->Activate();
    }
    engine::VJoystick& pad = *GameVJoystick;
    // Without the device the record asks for, neither branch runs and only the mouse is mapped.
    // For a pad of kind 2 with its defaults, binding 3 holds 5, so gamepad button 5 drives virtual
    // button 3.
    if (usesGamepad && engine::TheJoystick) {
        for (std::size_t i = 0; i < std::size(kVirtualButtonOfBinding); ++i)
            pad.MapButton(kVirtualButtonOfBinding[i], kGamepadSlot, engine::TheJoystick, bindings[i]);
        pad.SetDirectionSource(engine::TheJoystick, kGamepadSlot);
    } else if (!usesGamepad && engine::TheKeyboard) {
        engine::Keyboard& keyboard = *engine::TheKeyboard;
        for (std::size_t i = 0; i < std::size(kVirtualButtonOfBinding); ++i)
            pad.MapButton(kVirtualButtonOfBinding[i], kKeyboardSlot, &keyboard, bindings[i]);
        pad.SetDirectionSource(&keyboard, kKeyboardSlot);
        // Directions bypass the button map: the keyboard gets its four keys directly, picked by
        // name because the bindings' order need not be that of the engine's indices.
        keyboard.DirectionKeys[engine::direction::kUp] = bindings[kUpBinding];
        keyboard.DirectionKeys[engine::direction::kLeft] = bindings[kLeftBinding];
        keyboard.DirectionKeys[engine::direction::kDown] = bindings[kDownBinding];
        keyboard.DirectionKeys[engine::direction::kRight] = bindings[kRightBinding];
    }
    if (engine::TheMouse) {
        pad.MapButton(0, kMouseSlot, engine::TheMouse, 0);
        pad.MapButton(1, kMouseSlot, engine::TheMouse, 1);
        pad.SetDirectionSource(engine::TheMouse, kMouseSlot);
    }
}

} // namespace game
