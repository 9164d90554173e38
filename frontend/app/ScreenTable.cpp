#include "frontend/app/ScreenTable.h"

#include "frontend/menus/MainMenu.h"
#include "game/modes/LogosMode.h"
#include "game/modes/ScreenNames.h"

#include <string_view>

namespace frontend {

engine::Menu* MakeScreen(const char* name)
{
    const std::string_view screen = name;
    if (screen == game::screen::kMainMenu)
        return new MainMenu();
    if (screen == game::screen::kLogos)
        return new game::LogosMode();
    return nullptr;
}

} // namespace frontend
