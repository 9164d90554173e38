/*
 * Loads and applies one theme at a time, owning the theme but holding only a plain pointer to its
 * music.
 */
#include "game/maze/LevelTheme.h"

#include "game/files/EngineThemeTarget.h"
#include "game/files/Theme.h"

namespace game {

LevelTheme::LevelTheme() = default;

LevelTheme::~LevelTheme() = default;

Theme& LevelTheme::Load(std::string_view file)
{
    // The previous theme is destroyed here, which ends the references that earlier loads returned.
    theme_ = std::make_unique<Theme>();
    theme_->LoadByName(file);
    EngineThemeTarget target;
    theme_->Apply(target);
    music_ = target.Music();
    return *theme_;
}

void LevelTheme::Drop()
{
    music_ = nullptr;
    theme_.reset();
}

} // namespace game
