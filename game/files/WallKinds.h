#pragma once

#include <cstdint>
#include <optional>

namespace game {

// What a wall kind looks like and how it stands: the theme textures of its two materials, the
// textures it needs loaded, its looping portal animation and its headings in the two grids.
struct WallKindInfo {
    std::uint16_t kind;
    std::uint8_t shader2Texture; // theme texture of material "Shader_2A"
    std::uint8_t shader3Texture; // theme texture of material "Shader_3A"
    std::uint8_t firstLoaded; // theme textures first to last are loaded (0: only the two above)
    std::uint8_t lastLoaded;
    const char* loopingAnimation; // played for the whole maze; null for none
    std::uint8_t headingB; // heading of a piece in grid B
    std::uint8_t headingA; // heading of a piece in grid A
};

inline constexpr std::uint16_t kPlainWall = 1;
inline constexpr std::uint16_t kFixedWall = 2;
inline constexpr std::uint16_t kFalseWall = 3;
// Bits of the portal kinds: portal-in, portal-out, and the turned variant of each pair.
inline constexpr std::uint16_t kPortalInBit = 0x80;
inline constexpr std::uint16_t kPortalOutBit = 0x40;
inline constexpr std::uint16_t kTurnedBit = 0x01;

// The kind's row of the table; none for a kind that makes no wall piece.
std::optional<WallKindInfo> FindWallKind(std::uint16_t kind);

} // namespace game
