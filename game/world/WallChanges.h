#pragma once

#include "game/world/CellGrid.h"

#include <cstdint>
#include <span>

namespace game {

// Where a character stands, in game coordinates.
struct CharacterSpot {
    float x = 0.0f;
    float y = 0.0f;
};

// Pushing, building and breaking wall pieces while the maze is played. Each operation decides
// whether the change is allowed, changes the grids at once and starts the piece's slide or
// snippet; the piece finishes the movement and a broken piece leaves its grid when BREAK ends.
// `remote` skips the checks that only the deciding machine makes (the characters standing in the
// way). The characters are those of the session's used slots.
namespace wall_changes {

// Plain walls move 2.5 units a frame: one cell in four frames.
inline constexpr float kPushSpeed = 2.5f;
inline constexpr std::uint32_t kPushTolerance = 0x20;
inline constexpr std::uint32_t kBuildTolerance = 0x10;

Wall* FindPushableWall(const CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading);
Wall* FindBreakableWall(const CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading);
// The piece that starts sliding, or null when the push is refused (the grids then unchanged).
Wall* PushWall(CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading, bool remote,
    std::span<const CharacterSpot> characters);
// The new plain wall piece, activated and raising itself, or null.
Wall* BuildWall(CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading, bool remote,
    std::span<const CharacterSpot> characters);
// The piece on that side, its BREAK started when it is a plain wall; null when there is none.
Wall* BreakWall(CellGrid& grid, std::uint32_t column, std::uint32_t row, std::uint32_t heading);
// Starts BREAK on the first piece of the first 128 cells, whatever its kind.
Wall* BreakFirstWall(CellGrid& grid);
// Whether a character stands where a new piece on that edge would go.
bool CharacterInWallBox(
    std::int64_t column, std::int64_t row, bool acrossColumns, std::span<const CharacterSpot> characters);
// Whether a character would be inside a wall as the walls now stand; a pure query.
bool AnyCharacterBlocked(const CellGrid& grid, std::span<const CharacterSpot> characters);

} // namespace wall_changes
} // namespace game
