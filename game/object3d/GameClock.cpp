/*
 * Reads the engine's platform clock afresh on each call, keeping no state.
 */
#include "game/object3d/GameClock.h"

#include "engine/core/Engine.h"
#include "platform/Platform.h"

namespace game {

std::uint32_t GameClockNow()
{
    return engine::Engine::Platform().clock->Milliseconds();
}

} // namespace game
