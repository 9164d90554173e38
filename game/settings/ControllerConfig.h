#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class BinaryFile;
}

namespace game {

// The first joystick as the controller defaults see it.
struct GamepadInfo {
    bool present = false;
    std::uint32_t buttons = 0;
    std::uint8_t kind = 0; // 0 another gamepad, 1-3 the three known models
};

// The attached gamepad; the input layer installs its probe, and without one no gamepad is attached.
using GamepadProbe = std::function<GamepadInfo()>;
void SetGamepadProbe(GamepadProbe probe);
GamepadInfo ProbeGamepad();
// The kind of the first joystick, 0 without one.
std::uint8_t GetGamepadKind();

// One set of control bindings: gamepad buttons or keyboard scan codes for the game's virtual buttons.
class ControllerConfig {
public:
    static constexpr std::size_t kBindings = 14;
    static constexpr std::size_t kRecordSize = 59;
    static constexpr std::uint32_t kNoButton = 31;
    static constexpr std::uint8_t kNoGamepad = 4;
    static constexpr std::uint32_t kMaxScanCode = 255;
    // Scan code 0 is no key.
    static constexpr std::uint32_t kUnboundKey = 0;

    ControllerConfig() { Clear(); }

    // Every binding 0 and the keyboard source; button count and gamepad kind stay.
    void Clear();
    // The keyboard defaults, or the gamepad defaults for the attached gamepad.
    void SetDefaults(bool keyboard);
    // The 59-byte record; a binding beyond the buttons (of a gamepad record) or the scan codes (of
    // a keyboard record) reads as unbound.
    void Load(engine::BinaryFile& file);
    void Save(engine::BinaryFile& file) const;

    std::array<std::uint32_t, kBindings> bindings {};
    std::uint8_t buttonCount = 0;
    bool usesGamepad = false;
    std::uint8_t gamepadKind = 0;
};

} // namespace game
