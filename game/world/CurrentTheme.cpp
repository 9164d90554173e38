/*
 * Holds the pointer to the theme in play, registers it by name, and turns texture numbers counted
 * from 1 into the theme's stored names.
 */
#include "game/world/CurrentTheme.h"

#include "engine/core/GlobalState.h"
#include "game/files/Theme.h"

namespace game {

const Theme* CurrentTheme = nullptr;

namespace {
[[maybe_unused]] const bool kCurrentThemeRegistered = engine::globals::RegisterValue("CurrentTheme", CurrentTheme);
} // namespace

std::string ThemeTexture(std::size_t n)
{
    if (!CurrentTheme || n < 1 || n > Theme::kTextures)
        return {};
    return std::string(Text(CurrentTheme->textures[n - 1]));
}

} // namespace game
