/*
 * Decides whether the head of a binary maze body can be used, reading its little-endian fields at
 * fixed offsets. The caller must supply all kHeadSize bytes, as no length is passed or checked
 * here.
 */
#include "game/files/MazeBody.h"

#include "platform/bytes/LittleEndian.h"

namespace game::maze_body {

using platform::LoadLE32;

bool IsValidSize(std::uint32_t width, std::uint32_t height)
{
    return width == height && (width == 8 || width == 12 || width == 16);
}

bool CheckHead(const std::uint8_t* head)
{
    const std::uint32_t width = LoadLE32(head + kWidth);
    const std::uint32_t height = LoadLE32(head + kHeight);
    // Size comes first because the cell checks below compare against width and height.
    if (!IsValidSize(width, height))
        return false;
    const std::uint32_t players = LoadLE32(head + kPlayerCount);
    if (players < 1 || players > kSlotCount || LoadLE32(head + kStartCellCount) > kSlotCount)
        return false;
    // All eight records are checked, even those beyond the player count, so an unused slot must
    // also hold values in range. In a maze of 8 cells a side, columns and rows run from 0 to 7.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const std::uint8_t* slot = SlotRecord(head, i);
        if (slot[kSlotController] > kMaxController || LoadLE32(slot + kSlotColour) > kNeutralColour
            || LoadLE32(slot + kSlotColumn) >= width || LoadLE32(slot + kSlotRow) >= height)
            return false;
    }
    return LoadLE32(head + kCheeseColumn) < width && LoadLE32(head + kCheeseRow) < height;
}

} // namespace game::maze_body
