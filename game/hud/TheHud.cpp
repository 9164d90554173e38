#include "game/hud/TheHud.h"

#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"
#include "game/maze/GameSession.h"
#include "game/world/CellGrid.h"

#include <memory>

namespace game {

Hud& TheHud()
{
    // Its pictures leave the resource list when they are destroyed, so that list must outlive it.
    engine::ResourceList();
    static Hud hud(GameSession(), TheCellGrid);
    return hud;
}

namespace {
[[maybe_unused]] const bool kHudRegistered = engine::globals::Register({ "TheHud()::hud" }, [] {
    Hud& hud = TheHud();
    std::destroy_at(&hud);
    std::construct_at(&hud, GameSession(), TheCellGrid);
});
} // namespace

} // namespace game
