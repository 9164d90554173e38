#pragma once

#include "engine/core/ErrorCode.h"

namespace game {

// The game's own error codes, whose texts are in the application's message file
// (DATA\KaAppErr.txt) and whose facility is named in DATA\KaAppFac.txt.
// A maze, from its cache or its source, that the game refuses: a size other than 8, 12 or 16
// cells square, or players, colours, controllers or walls outside its tables.
inline constexpr engine::ErrorCode kErrorMazeRefused = 0xE0280001;
// A maze source that does not give each of its players a start cell (one cut short, for one).
inline constexpr engine::ErrorCode kErrorMazeStartCells = 0xE0280002;

} // namespace game
