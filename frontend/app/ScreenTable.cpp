/*
 * Turns a screen name into a newly allocated screen. The name is compared with the fixed names one
 * after another, and what matches none of them is offered to the credits pages. Nothing is cached:
 * asking twice for one name builds two separate objects, and the caller gets a plain pointer to
 * each.
 */
#include "frontend/app/ScreenTable.h"

#include "frontend/app/RunModeFrontEnd.h"
#include "frontend/lobby/MazeOptionsMenu.h"
#include "frontend/lobby/MultiGamesMenu.h"
#include "frontend/lobby/NetConnectionMenu.h"
#include "frontend/menus/AIConfigMenu.h"
#include "frontend/menus/ChooseCharacterMenu.h"
#include "frontend/menus/CreditsPages.h"
#include "frontend/menus/EnterNameMenu.h"
#include "frontend/menus/GDAMenu.h"
#include "frontend/menus/GameOptionsMenu.h"
#include "frontend/menus/GamepadConfigMenu.h"
#include "frontend/menus/KeyboardConfigMenu.h"
#include "frontend/menus/MainMenu.h"
#include "frontend/menus/SingleGamesMenu.h"
#include "game/modes/GDAMapMode.h"
#include "game/modes/GameOverMode.h"
#include "game/modes/LogosMode.h"
#include "game/modes/ScoreMode.h"
#include "game/modes/ScreenNames.h"

#include <string_view>

namespace frontend {

engine::Menu* MakeScreen(const char* name)
{
    // The view makes the comparisons below go by characters; comparing the plain pointers could
    // miss an equal name stored elsewhere. Building it reads up to the terminating zero, so name
    // must not be null.
    const std::string_view screen = name;
    if (screen == game::screen::kMainMenu)
        return new MainMenu();
    if (screen == game::screen::kLogos)
        return new game::LogosMode();
    // The run mode needs a front end and the camera passed to it, which MakeRunMode supplies.
    if (screen == game::screen::kRun)
        return MakeRunMode();
    if (screen == game::screen::kGameOver)
        return new game::GameOverMode();
    if (screen == game::screen::kLevelMap)
        return new game::GDAMapMode();
    if (screen == game::screen::kScore)
        return new game::ScoreMode();
    if (screen == game::screen::kEnterName)
        return new EnterNameMenu();
    if (screen == game::screen::kSingleGames)
        return new SingleGamesMenu();
    if (screen == game::screen::kLevelList)
        return new GDAMenu();
    if (screen == game::screen::kComputerPlayers)
        return new AIConfigMenu();
    if (screen == game::screen::kChooseCharacter)
        return new ChooseCharacterMenu();
    if (screen == game::screen::kNetConnection)
        return new NetConnectionMenu();
    if (screen == game::screen::kMultiGames)
        return new MultiGamesMenu();
    if (screen == game::screen::kMazeOptions)
        return new MazeOptionsMenu();
    if (screen == game::screen::kGameOptions)
        return new GameOptionsMenu();
    if (screen == game::screen::kGamepadConfig)
        return new GamepadConfigMenu();
    if (screen == game::screen::kKeyboardConfig)
        return new KeyboardConfigMenu();
    // Tried last, so a credits page that shared a name with a screen above would never be reached.
    // A null page falls through to the null result.
    if (CreditsPage* page = MakeCreditsPage(name))
        return page;
    return nullptr;
}

} // namespace frontend
