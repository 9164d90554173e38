#include "frontend/app/CheatWorldEffects.h"

#include "game/actors/Character.h"
#include "game/maze/GameSession.h"
#include "game/maze/LevelCast.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/WallChanges.h"

#include <memory>
#include <optional>

namespace frontend {
namespace {

// The power-up class that a cheat hands over; none for the other effects.
std::optional<std::uint16_t> PowerUpClassOf(CheatEffect effect)
{
    switch (effect) {
    case CheatEffect::kGrenade:
        return game::kGrenadeClass;
    case CheatEffect::kZap:
        return game::kZapClass;
    case CheatEffect::kBomb:
        return game::kBombClass;
    case CheatEffect::kBuildWall:
        return game::kBuildWallClass;
    case CheatEffect::kSticky:
        return game::kStickyClass;
    case CheatEffect::kSlippery:
        return game::kSlipperyClass;
    default:
        return std::nullopt;
    }
}

// A power-up of the class made the way the maze makes the ones it lays on its tiles, fresh on its
// first frame, taken by the hero as if picked up from no cell.
void GivePowerUp(game::Character& hero, std::uint16_t classId)
{
    game::LevelCast* cast = game::GameSession().Cast();
    if (!cast)
        return;
    std::unique_ptr<game::GameObject3D> made = cast->MakePowerUp(classId);
    auto* item = dynamic_cast<game::PowerUp*>(made.get());
    if (!item)
        return;
    made.release();
    std::unique_ptr<game::PowerUp> owned(item);
    owned->ResetPowerUp();
    hero.GrabPowerUp(std::move(owned), -1);
}

} // namespace

void PerformOnMaze(CheatEffect effect)
{
    game::Maze& maze = game::GameSession();
    if (effect == CheatEffect::kBreakFirstWall) {
        game::wall_changes::BreakFirstWall(game::TheCellGrid);
        return;
    }
    auto* hero = dynamic_cast<game::Character*>(maze.CharacterOf(maze.players.localSlot));
    if (!hero)
        return;
    if (const std::optional<std::uint16_t> classId = PowerUpClassOf(effect)) {
        GivePowerUp(*hero, *classId);
        return;
    }
    switch (effect) {
    case CheatEffect::kFreezeOthers:
        maze.FreezeOthers(hero);
        break;
    case CheatEffect::kCurseOthersCamera:
        maze.CurseOthersCameras(hero);
        break;
    case CheatEffect::kColourCurse:
        maze.SetForcedColour(*hero);
        break;
    default:
        break;
    }
}

} // namespace frontend
