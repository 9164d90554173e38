#pragma once

#include "puzzle/board/BoardGeometry.h"

#include <optional>

namespace puzzle {

struct PlannedMove {
    BoardPoint from;
    BoardPoint to;
    friend bool operator==(const PlannedMove&, const PlannedMove&) = default;
};

// A simple, deterministic player for tests and the command-line player: among every move of a gem
// to an empty cell it can reach, it takes the one that most improves how the gem lines up with
// gems of its colour (a completed line above all); ties go to the first gem and target in
// row-major order. None when no gem can move.
std::optional<PlannedMove> ChooseMove(const BoardCells& board);

} // namespace puzzle
