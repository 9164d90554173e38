#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A key or button byte has this bit set while it is down.
inline constexpr std::uint8_t kDownBit = 0x80;

// The keyboard, indexed by scan code (see KeyTable.h).
struct KeyboardState {
    std::array<std::uint8_t, 256> keys {};
};

// A place on the program's screen, in its pixels.
struct PointerPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The mouse: movement since the previous read (x right, y down, z the wheel) and four buttons
// (0 left, 1 right, 2 middle, 3 the first side button). While the system shows the pointer over
// the program's window without grabbing the mouse, `pointer` is where it is on the picture and the
// movement is left to the reader to derive from it.
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::array<std::uint8_t, 4> buttons {};
    std::optional<PointerPosition> pointer;
};

// A joystick's axes are in the range set on the device; a point of view is in hundredths of a
// degree clockwise from up, kPovCentred when it is not pressed.
struct JoystickState {
    static constexpr std::uint32_t kPovCentred = 0xFFFFFFFF;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t rx = 0;
    std::int32_t ry = 0;
    std::int32_t rz = 0;
    std::array<std::int32_t, 2> sliders {};
    std::array<std::uint32_t, 4> pov { kPovCentred, kPovCentred, kPovCentred, kPovCentred };
    std::array<std::uint8_t, 32> buttons {};
};

enum class JoystickAxis : std::uint8_t { X, Y, Z, Rx, Ry, Rz };
inline constexpr std::size_t kJoystickAxisCount = 6;

// What enumeration tells of an attached joystick.
struct JoystickInfo {
    std::uint32_t instance = 0; // identifies the joystick while it stays attached
    std::string instanceName;
    std::string productName;
    bool forceFeedback = false;
};

struct JoystickCaps {
    std::uint32_t axes = 0;
    std::uint32_t buttons = 0;
    std::uint32_t povs = 0;
    bool forceFeedback = false;
};

// Cooperative levels, combined: one of exclusive and non-exclusive, one of foreground and
// background. A foreground device loses its acquisition when the program loses the focus; an
// exclusive mouse hides the system pointer and reports unbounded movement.
namespace cooperation {
inline constexpr std::uint32_t kExclusive = 1;
inline constexpr std::uint32_t kNonExclusive = 2;
inline constexpr std::uint32_t kForeground = 4;
inline constexpr std::uint32_t kBackground = 8;
} // namespace cooperation

} // namespace platform
