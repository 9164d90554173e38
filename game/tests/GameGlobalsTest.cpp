#include "engine/core/GlobalState.h"
#include "engine/testing/StaticVariables.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace game {
namespace {

// The game's globals take part in the engine's reset between tests: none may be left out.
TEST(GameGlobals, EveryGlobalTheGameDefinesIsRegistered)
{
    const std::vector<std::string> defined = engine::test::StaticVariables(GAME_LIBRARY, "game");
    const std::vector<std::string> registered = engine::globals::Names();
    EXPECT_NE(std::ranges::find(defined, "GamePreferences()::prefs"), defined.end());
    for (const std::string& name : defined) {
        if (!engine::test::IsRegistrationFlag(name)) {
            EXPECT_NE(std::ranges::find(registered, name), registered.end())
                << name << " is a global of the game but not registered with engine::globals";
        }
    }
}

} // namespace
} // namespace game
