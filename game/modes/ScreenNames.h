#pragma once

#include <array>

namespace game::screens {

// The names under which the game's screens and modes stand in the engine's screen list.
inline constexpr const char* kMainMenu = "MENU_MAIN";
inline constexpr const char* kChooseCharacter = "MENU_CHOOSE_CHARACTER";
inline constexpr const char* kEnterName = "MENU_ENTERNAME";
inline constexpr const char* kSingleGames = "MENU_SINGLEGAMES";
inline constexpr const char* kLevelChoice = "MENU_GDA";
inline constexpr const char* kMazeOptions = "MENU_MAZE_OPTIONS";
inline constexpr const char* kRun = "MODE_RUN";
inline constexpr const char* kGameOver = "GAME_OVER";
inline constexpr const char* kNetConnection = "MENU_NET_CONNECTION";
inline constexpr const char* kMultiGames = "MENU_MULTIGAMES";
inline constexpr const char* kComputerPlayers = "MENU_AICONFIG";
inline constexpr const char* kLevelMap = "GDA_MAP";
inline constexpr const char* kOptions = "GAME_OPTIONS";
inline constexpr const char* kGamepadConfig = "GAMEPAD_CONFIG";
inline constexpr const char* kKeyboardConfig = "KEYBOARD_CONFIG";
inline constexpr const char* kLogos = "MODE_LOGOS";
inline constexpr const char* kScore = "MODE_SCORE";
inline constexpr const char* kCredits = "CREDITS_MAIN";

// Every screen of the game in the order in which the application builds them: the menus and
// modes, then the credits pages.
inline constexpr std::array<const char*, 27> kBuildOrder = { kMainMenu, kChooseCharacter, kEnterName, kSingleGames,
    kLevelChoice, kMazeOptions, kRun, kGameOver, kNetConnection, kMultiGames, kComputerPlayers, kLevelMap, kOptions,
    kGamepadConfig, kKeyboardConfig, kLogos, kScore, kCredits, "TESSARON_CREDITS", "CORDAVINEMAIN_CREDITS",
    "CORDAVINEEXTDEV_CREDITS", "CORDAVINEDEV_CREDITS", "CORDAVINEBIZ_CREDITS", "CORDAVINECVI_CREDITS",
    "CORDAVINECVI2_CREDITS", "DRAVEL_CREDITS", "ABOUT_CREDITS" };

} // namespace game::screens
