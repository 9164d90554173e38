#pragma once

#include "game/object3d/PlayerColours.h"

#include <cstddef>
#include <cstdint>

// Offsets of the binary maze body, from its first byte.
namespace game::maze_body {

inline constexpr std::size_t kName = 0;
inline constexpr std::size_t kDescription = 32;
inline constexpr std::size_t kWidth = 160;
inline constexpr std::size_t kHeight = 164;
inline constexpr std::size_t kGoalFlags = 168;
inline constexpr std::size_t kTimeLimit = 172;
inline constexpr std::size_t kShare = 176;
inline constexpr std::size_t kTheme = 180;
inline constexpr std::size_t kMovie = 193;
inline constexpr std::size_t kPlayFlags = 206;
inline constexpr std::size_t kPlayerCount = 207;
inline constexpr std::size_t kStartCellCount = 211;
inline constexpr std::size_t kSlots = 215;
inline constexpr std::size_t kCheeseColumn = 431;
inline constexpr std::size_t kCheeseRow = 435;
inline constexpr std::size_t kHeadSize = 439;

// One player slot record.
inline constexpr std::size_t kSlotController = 0;
inline constexpr std::size_t kSlotName = 1;
inline constexpr std::size_t kSlotNameSize = 13;
inline constexpr std::size_t kSlotHero = 14;
inline constexpr std::size_t kSlotColour = 15;
inline constexpr std::size_t kSlotColumn = 19;
inline constexpr std::size_t kSlotRow = 23;
inline constexpr std::size_t kSlotSize = 27;

// The limits of the head's counts and of a slot record's fields: eight slot records, controllers
// 0 to 5 and colours up to the neutral one.
inline constexpr std::size_t kSlotCount = 8;
inline constexpr std::uint8_t kMaxController = 5;

inline const std::uint8_t* SlotRecord(const std::uint8_t* head, std::size_t slot)
{
    return head + kSlots + slot * kSlotSize;
}

// One cell record.
inline constexpr std::size_t kCellFloor = 0;
inline constexpr std::size_t kCellItem = 1;
inline constexpr std::size_t kCellWallBKind = 3;
inline constexpr std::size_t kCellWallBPortal = 5;
inline constexpr std::size_t kCellWallAKind = 6;
inline constexpr std::size_t kCellWallAPortal = 8;
inline constexpr std::size_t kCellSize = 9;

// Mazes are square, 8, 12 or 16 cells a side.
bool IsValidSize(std::uint32_t width, std::uint32_t height);
// Checks every count and index of a 439-byte head: size, player and start-cell counts, the slots'
// controllers, colours and start cells, and the cheese cell.
bool CheckHead(const std::uint8_t* head);

} // namespace game::maze_body
