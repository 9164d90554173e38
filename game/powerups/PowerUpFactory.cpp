/*
 * Turns a class id into a new power-up of the matching kind. CreatePowerUp looks up the kind's
 * row, asks whether it may be placed under the goal flags, and calls the maker listed for that id.
 * The makers' table and the kinds' table are checked against each other at compile time, so adding
 * a kind means changing both.
 */
#include "game/powerups/PowerUpFactory.h"

#include "engine/core/ProgramGlobals.h"
#include "game/maze/LevelPieces.h"
#include "game/powerups/ChargePowerUps.h"
#include "game/powerups/Grenade.h"
#include "game/powerups/Spool.h"
#include "game/powerups/TimedPowerUps.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <iterator>

namespace game {
namespace {

using Maker = std::unique_ptr<PowerUp> (*)();

// Gives classes with a default constructor the one function type that the table stores.
template <typename Made> std::unique_ptr<PowerUp> Make()
{
    return std::make_unique<Made>();
}

// The object that each row of the kinds' table is made as.
struct KindMaker {
    std::uint16_t classId;
    Maker make;
};

constexpr KindMaker kMakers[] = {
    { kSpeedClass, Make<PUSpeed> },
    { kStrengthClass, Make<PUStrength> },
    { kColourCurseClass, Make<PUColor> },
    { kCurseCamClass, Make<PUCurseCam> },
    { kFreezeClass, Make<PUFreeze> },
    { kBreakWallClass, Make<PUBreakWall> },
    { kBuildWallClass, Make<PUBuildWall> },
    { kSlipperyClass,
        []() -> std::unique_ptr<PowerUp> {
            // A tile pack needs constructor arguments, so lambdas without captures stand in for
            // Make.
            return std::make_unique<PUTilePack>(kSlipperyClass, "Slippery", Tile::kSlippery);
        } },
    { kStickyClass,
        []() -> std::unique_ptr<PowerUp> {
            return std::make_unique<PUTilePack>(kStickyClass, "Sticky", Tile::kSticky);
        } },
    { kGrenadeClass, Make<PUGrenade> },
    { kZapClass, Make<PUZap> },
    { kSpoolClass, Make<PUSpool> },
    { kBombClass, Make<PUBomb> },
};

constexpr const KindMaker* FindMaker(std::uint16_t classId)
{
    // The end of the array means not found and becomes null, which the check below relies on.
    const auto* found = std::ranges::find(kMakers, classId, &KindMaker::classId);
    return found == std::end(kMakers) ? nullptr : found;
}

// Each row of the table is made, by one maker, and no maker serves a class outside it.
constexpr bool EveryRowHasItsMaker()
{
    for (const PowerUpKind& kind : kPowerUpKinds) {
        if (!FindMaker(kind.classId) || std::ranges::count(kPowerUpKinds, kind.classId, &PowerUpKind::classId) != 1)
            return false;
    }
    // Every row is unique and has a maker by now, so equal sizes leave no room for a spare or
    // repeated maker.
    return std::size(kMakers) == std::size(kPowerUpKinds);
}
static_assert(EveryRowHasItsMaker(), "a row of kPowerUpKinds without its maker, or a maker without its row");

} // namespace

std::unique_ptr<PowerUp> CreatePowerUp(std::uint16_t classId, std::uint32_t goalFlags)
{
    const PowerUpKind* kind = FindPowerUpKind(classId);
    // An unknown id and a kind barred by the goal flags both give null, so callers must test the
    // result.
    if (!kind || !IsPlaceablePowerUp(classId, goalFlags))
        return nullptr;
    // The maker is used without a null test because the assertion above covers every row of the
    // table.
    std::unique_ptr<PowerUp> made = FindMaker(classId)->make();
    made->SetName(kind->name);
    for (const auto& group : kind->soundGroups)
        RegisterSoundGroup(group);
    // Activation is left to the caller.
    made->SetDescription(engine::ArtFolder.c_str());
    return made;
}

} // namespace game
