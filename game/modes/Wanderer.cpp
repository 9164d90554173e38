/*
 * Drives a player through the maze one steering call at a time. Steer picks a new direction only
 * when the character's cell changes or it has lingered too long, and otherwise repeats the last
 * heading. The moving flag links the two steps: it tells ChooseDirection whether the way back must
 * be held in reserve. Directions and item use draw from the same seeded generator, so each draw
 * shifts the later ones.
 */
#include "game/modes/Wanderer.h"

#include "game/world/CellGrid.h"
#include "game/world/Tile.h"

#include <array>

namespace game {
namespace {

// The wall-mask side that closes each axis direction: 0 (+x, the next row), 2 (+y, the next
// column), 4 (-x) and 6 (-y).
constexpr std::array<std::uint8_t, 4> kClosingSide { CellGrid::kNextRow, CellGrid::kNextColumn, CellGrid::kPreviousRow,
    CellGrid::kPreviousColumn };

} // namespace

Wanderer::Wanderer(std::uint32_t seed)
{
    random_.Seed(seed);
}

bool Wanderer::ChooseDirection(const Character& character)
{
    const std::uint8_t mask = TheCellGrid.GetCellWallMask(character.cellY, character.cellX, true, true, true);
    std::array<std::uint32_t, 4> open {};
    std::size_t count = 0;
    // Directions count in eighths of a turn, so the opposite of 6 is (6 + 4) % 8 = 2.
    const std::uint32_t back = (direction_ + 4) % 8;
    for (std::uint32_t side = 0; side < kClosingSide.size(); ++side) {
        const std::uint32_t direction = side * 2;
        if ((mask & kClosingSide[side]) == 0 && (direction != back || !moving_))
            open[count++] = direction;
    }
    // Reached with the back side open only while moving, because a standing wanderer already had
    // it among the candidates.
    if (count == 0 && (mask & kClosingSide[back / 2]) == 0)
        open[count++] = back;
    if (count == 0)
        return false;
    direction_ = open[static_cast<std::size_t>(random_.Next()) % count];
    return true;
}

bool Wanderer::Steer(const Character& character, engine::InputAI& buttons, std::uint8_t& heading)
{
    // The count restarts at 0 on a new choice, so the 35th further call in the same cell chooses
    // again.
    if (character.cellIndex != cell_ || ++callsInCell_ > kStuckCalls) {
        const bool stuck = character.cellIndex == cell_;
        cell_ = character.cellIndex;
        callsInCell_ = 0;
        // A stuck wanderer may take any open side, the way back included.
        moving_ = moving_ && !stuck;
        moving_ = ChooseDirection(character);
    }
    const Tile* tile = TheCellGrid.TileAt(character.cellIndex);
    if (tile && tile->GetItem() && !character.powerUps.carried)
        buttons.SetButton(Character::kJumpButton, 1, 0);
    else if (character.powerUps.carried && random_.Next() % kUseOneIn == 0)
        buttons.SetButton(Character::kUseButton, 1, 0);
    // A full turn is 256 steps: direction 6 gives 192, which still fits the byte.
    heading = static_cast<std::uint8_t>(direction_ * 32);
    return moving_;
}

std::unique_ptr<Character> MakeWanderingPlayer(std::uint32_t seed)
{
    return std::make_unique<DrivenPlayer>(std::make_unique<Wanderer>(seed));
}

} // namespace game
