#include "game/powerups/PowerUpFactory.h"

#include "engine/core/ProgramGlobals.h"
#include "game/maze/LevelPieces.h"
#include "game/powerups/ChargePowerUps.h"
#include "game/powerups/Grenade.h"
#include "game/powerups/Spool.h"
#include "game/powerups/TimedPowerUps.h"
#include "game/world/Tile.h"

namespace game {
namespace {

std::unique_ptr<PowerUp> Construct(std::uint16_t classId)
{
    switch (classId) {
    case 0x2831:
        return std::make_unique<PUSpeed>();
    case 0x2832:
        return std::make_unique<PUStrength>();
    case 0x2833:
        return std::make_unique<PUColor>();
    case kCurseCamClass:
        return std::make_unique<PUCurseCam>();
    case 0x2836:
        return std::make_unique<PUFreeze>();
    case 0x2841:
        return std::make_unique<PUBreakWall>();
    case 0x2842:
        return std::make_unique<PUBuildWall>();
    case 0x2843:
        return std::make_unique<PUTilePack>(0x2843, "Slippery", Tile::kSlippery);
    case 0x2844:
        return std::make_unique<PUTilePack>(0x2844, "Sticky", Tile::kSticky);
    case 0x2845:
        return std::make_unique<PUGrenade>();
    case 0x2846:
        return std::make_unique<PUZap>();
    case 0x2847:
        return std::make_unique<PUSpool>();
    case 0x2848:
        return std::make_unique<PUBomb>();
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<PowerUp> CreatePowerUp(std::uint16_t classId, std::uint32_t goalFlags)
{
    const PowerUpKind* kind = FindPowerUpKind(classId);
    if (!kind || !IsPlaceablePowerUp(classId, goalFlags))
        return nullptr;
    std::unique_ptr<PowerUp> made = Construct(classId);
    if (!made)
        return nullptr;
    made->SetName(kind->name);
    for (const auto& group : kind->soundGroups)
        RegisterSoundGroup(group);
    made->SetDescription(engine::ArtFolder.c_str());
    return made;
}

} // namespace game
