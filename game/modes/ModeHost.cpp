/*
 * Defines the global host pointer, null at first, and registers it by name.
 */
#include "game/modes/ModeHost.h"

#include "engine/core/GlobalState.h"

namespace game {

ModeHost* TheModeHost = nullptr;

namespace {
[[maybe_unused]] const bool kModeHostRegistered = engine::globals::RegisterValue("TheModeHost", TheModeHost);
} // namespace

} // namespace game
