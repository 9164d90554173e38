#pragma once

#include "puzzle/board/BoardGeometry.h"

#include <vector>

namespace puzzle {

// The working grid of a path search: 1 for an occupied cell, 0 for an empty one on entry; the
// search writes its wave numbers into it.
using PathGrid = BoardCells;

// Searches a path of empty, horizontally or vertically adjacent cells from the source to the
// target by growing a wave from both ends at once. On success `path` runs from the source (first)
// to the target (last), each point a neighbour of the one before, and the result is true; without
// a path it is false and `path` is empty. Neighbours are always tried north, south, west, east, so
// the path chosen among equal ones is fixed. Source and target must be distinct cells on the board.
bool FindPath(
    PathGrid& grid, int sourceCol, int sourceRow, int targetCol, int targetRow, std::vector<BoardPoint>& path);

} // namespace puzzle
