#include "game/maze/GameSession.h"

#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"

namespace game {

Maze& GameSession()
{
    // A resource leaves the resource list when it is destroyed, so that list must outlive the session.
    engine::ResourceList();
    static Maze session;
    return session;
}

bool NetworkGame = false;
bool MazeInPlay = false;
bool HostingGame = false;

namespace {
[[maybe_unused]] const bool kGameSessionRegistered
    = engine::globals::RegisterAccessedObject("GameSession()::session", GameSession);
[[maybe_unused]] const bool kNetworkGameRegistered = engine::globals::RegisterValue("NetworkGame", NetworkGame);
[[maybe_unused]] const bool kMazeInPlayRegistered = engine::globals::RegisterValue("MazeInPlay", MazeInPlay);
[[maybe_unused]] const bool kHostingGameRegistered = engine::globals::RegisterValue("HostingGame", HostingGame);
} // namespace

} // namespace game
