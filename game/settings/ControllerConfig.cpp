#include "game/settings/ControllerConfig.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/GlobalState.h"

namespace game {
namespace {

constexpr std::array<std::uint32_t, ControllerConfig::kBindings> kKeyboardDefaults
    = { 42, 29, 56, 57, 1, 46, 44, 45, 35, 16, 203, 205, 200, 208 };

// Bindings 0-9 of the three known gamepads.
constexpr std::uint32_t kGamepadDefaults[3][10] = {
    { 1, 0, 2, 3, 9, 6, 4, 5, 8, 7 },
    { 1, 0, 2, 5, 9, 3, 6, 7, 4, 8 },
    { 1, 0, 2, 3, 8, 4, 6, 7, 5, 9 },
};

GamepadProbe& CurrentProbe()
{
    static GamepadProbe probe;
    return probe;
}

[[maybe_unused]] const bool kControllerConfigRegistered
    = engine::globals::Register({ "CurrentProbe()::probe" }, [] { CurrentProbe() = nullptr; });

} // namespace

void SetGamepadProbe(GamepadProbe probe)
{
    CurrentProbe() = std::move(probe);
}

GamepadInfo ProbeGamepad()
{
    return CurrentProbe() ? CurrentProbe()() : GamepadInfo {};
}

std::uint8_t GetGamepadKind()
{
    const GamepadInfo pad = ProbeGamepad();
    return pad.present ? pad.kind : 0;
}

void ControllerConfig::Clear()
{
    bindings.fill(0);
    usesGamepad = false;
}

void ControllerConfig::SetDefaults(bool keyboard)
{
    if (keyboard) {
        bindings = kKeyboardDefaults;
        return;
    }
    usesGamepad = true;
    const GamepadInfo pad = ProbeGamepad();
    if (pad.present)
        buttonCount = static_cast<std::uint8_t>(pad.buttons);
    if (!pad.present || pad.buttons == 0) {
        bindings.fill(kNoButton);
        gamepadKind = kNoGamepad;
        return;
    }
    if (pad.kind >= 1 && pad.kind <= 3) {
        for (std::size_t i = 0; i < 10; ++i)
            bindings[i] = kGamepadDefaults[pad.kind - 1][i];
        gamepadKind = pad.kind;
        return;
    }
    for (std::uint32_t i = 0; i < 10; ++i)
        bindings[i] = i < pad.buttons ? i : kNoButton;
    gamepadKind = 0;
}

void ControllerConfig::Load(engine::BinaryFile& file)
{
    for (std::uint32_t& binding : bindings)
        binding = file.GetU32();
    buttonCount = file.GetU8();
    usesGamepad = file.GetU8() != 0;
    gamepadKind = file.GetU8();
    // A binding beyond any button or scan code is unbound.
    const std::uint32_t last = usesGamepad ? kNoButton : kMaxScanCode;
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

} // namespace game
