/*
 * Defines the pointer through which the menus reach the application, and answers null for the
 * tournament while no host is set.
 */
#include "frontend/menus/MenuHost.h"

#include "engine/core/GlobalState.h"

namespace frontend {

MenuHost* TheMenuHost = nullptr;

namespace {
[[maybe_unused]] const bool kMenuHostRegistered = engine::globals::RegisterValue("TheMenuHost", TheMenuHost);
} // namespace

TournamentLink* RunningTournament()
{
    return TheMenuHost ? TheMenuHost->Tournament() : nullptr;
}

} // namespace frontend
