#pragma once

#include "game/object3d/PlayerColours.h"
#include "game/powerups/PowerUpKinds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The pictures of the head-up display, in the art folder (each display variant has its own copy
// under the same name).
inline constexpr const char* kHudBackdropPicture = "pq20b000.BMP";
inline constexpr const char* kHudMapPicture = "HudMap.ppm";

// One icon of the panel: the power-up class it stands for and its pictures in frame order, named
// prefix + three-digit number + ".bmp" from `first` on; a prefix without a number is the whole
// name of a single picture.
struct HudIcon {
    std::uint16_t classId;
    const char* prefix;
    std::uint32_t first;
    std::uint32_t frames;
};
inline constexpr std::uint32_t kUnnumbered = 0xFFFFFFFF;

// The icons in index order: the running effects (strength, speed, the two curses, freeze) and the
// carried power-ups. Icon 0 is also the carried icon until a carryable power-up names its own.
inline constexpr std::array<HudIcon, 13> kHudIcons = { {
    { kStrengthClass, "pq30b", 1, 15 }, // strength
    { kSpeedClass, "pq31b", 0, 15 }, // speed
    { kColourCurseClass, "pq32b", 1, 7 }, // colour curse
    { kCurseCamClass, "pq33b", 1, 5 }, // camera curse
    { kSpoolClass, "pq34b", 0, 1 }, // spool
    { kZapClass, "pq35b", 0, 1 }, // zap
    { kBombClass, "pq36b", 0, 1 }, // bomb
    { kStickyClass, "pq37b", 0, 1 }, // sticky tiles
    { kSlipperyClass, "pq38b", 0, 1 }, // slippery tiles
    { kBreakWallClass, "pq39b", 0, 1 }, // wall breaker
    { kGrenadeClass, "pq39b", 30, 1 }, // grenade
    { kBuildWallClass, "pq41b", 0, 1 }, // wall builder
    { kFreezeClass, "pufrzhud", kUnnumbered, 1 }, // freeze
} };

inline constexpr std::size_t kStrengthIcon = 0;
inline constexpr std::size_t kSpeedIcon = 1;
inline constexpr std::size_t kColourCurseIcon = 2;
inline constexpr std::size_t kCameraCurseIcon = 3;
inline constexpr std::size_t kFreezeIcon = 12;

// The colour markers, index = player colour.
inline constexpr std::array<const char*, kPlayerColourCount> kHudMarkerPictures = { "pq27b020.bmp", "pq27b070.bmp",
    "pq27b030.bmp", "pq27b060.bmp", "pq27b080.bmp", "pq27b040.bmp", "pq27b010.bmp", "pq27b050.bmp" };

// The file names of the icon's pictures in frame order.
std::vector<std::string> HudIconPictures(const HudIcon& icon);

// The icon that shows a carryable power-up of that class while the local player carries it; none
// for the classes that are not carried (speed, strength, curses, freeze).
std::optional<std::uint32_t> CarriedIconOf(std::uint16_t classId);

} // namespace game
