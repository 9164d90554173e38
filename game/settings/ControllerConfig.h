#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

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

// The attached gamepad. Without an installed probe it is the engine's first joystick.
using GamepadProbe = std::function<GamepadInfo()>;
void SetGamepadProbe(GamepadProbe probe);
GamepadInfo ProbeGamepad();
// The kind of the first joystick, 0 without one.
std::uint8_t GetGamepadKind();
// The kind of a gamepad by its product name: 1-3 for the three known models, else 0.
std::uint8_t GamepadKindOfName(std::string_view productName);

// One set of control bindings: gamepad buttons or keyboard scan codes for the game's virtual buttons.
class ControllerConfig {
public:
    static constexpr std::size_t kBindings = 14;
    static constexpr std::size_t kRecordSize = 59;
    static constexpr std::uint32_t kNoButton = 31;
    static constexpr std::uint8_t kNoGamepad = 4;
    static constexpr std::uint32_t kMaxScanCode = 255;
    // A keyboard binding without a key, as the keyboard set-up leaves one that lost its key.
    static constexpr std::uint32_t kUnboundKey = 255;

    ControllerConfig() { Clear(); }

    // Every binding 0 and the keyboard source; button count and gamepad kind stay.
    void Clear();
    // The keyboard defaults, or the gamepad defaults for the attached gamepad.
    void SetDefaults(bool keyboard);
    // The gamepad defaults again when a gamepad of another kind than the stored one is attached;
    // with none attached the bindings stay, so that unplugging a pad loses nothing.
    void AdoptAttachedGamepad();
    // The 59-byte record; a binding beyond the buttons (of a gamepad record) or the scan codes (of
    // a keyboard record) reads as unbound.
    void Load(engine::BinaryFile& file);
    void Save(engine::BinaryFile& file) const;
    // Maps the bindings onto GameVJoystick (made and activated when there is none): a gamepad
    // record onto the joystick's slot, a keyboard record onto the keyboard's slot and its four
    // direction keys; mouse buttons 0 and 1 always stand for virtual buttons 0 and 1.
    void Apply() const;

    std::array<std::uint32_t, kBindings> bindings {};
    std::uint8_t buttonCount = 0;
    bool usesGamepad = false;
    std::uint8_t gamepadKind = 0;
};

} // namespace game
