#pragma once

#include <array>
#include <cstdint>

namespace engine {
class kaMenu;
class Object2D;
} // namespace engine

namespace frontend {

// The door of the list screens: on every entry it shows closed over the list, opens in four steps
// and then draws nothing for good, leaving the list in view. "MenuDoor" in the screen's foredrop.
inline constexpr const char* kMenuDoorName = "MenuDoor";

// The door's five pictures, closed first, drawn at (x, y); keyed transparent or opaque.
engine::Object2D* MakeMenuDoor(
    const std::array<const char*, 5>& pictures, std::int32_t x, std::int32_t y, bool transparent);

// Closes the screen's door again, to open from its first picture.
void RestartMenuDoor(engine::kaMenu& screen);

} // namespace frontend
