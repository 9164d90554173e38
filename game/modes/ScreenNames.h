#pragma once

namespace game {

// The names under which the game's screens and modes are kept in the engine's named screen list,
// and the only names a screen switches to. To add a screen: add its name here (capitals, at most 31
// characters) and to the list of GameTablesTest, construct the screen with it and switch to it by
// this constant, never by a text written again elsewhere.
namespace screen {

// Game modes.
inline constexpr const char* kLogos = "MODE_LOGOS";
inline constexpr const char* kRun = "MODE_RUN";
inline constexpr const char* kGameOver = "GAME_OVER";
inline constexpr const char* kLevelMap = "GDA_MAP";
inline constexpr const char* kScore = "MODE_SCORE";

// Menu screens.
inline constexpr const char* kMainMenu = "MENU_MAIN";
inline constexpr const char* kChooseCharacter = "MENU_CHOOSE_CHARACTER";
inline constexpr const char* kEnterName = "MENU_ENTERNAME";
inline constexpr const char* kSingleGames = "MENU_SINGLEGAMES";
inline constexpr const char* kLevelList = "MENU_GDA";
inline constexpr const char* kMazeOptions = "MENU_MAZE_OPTIONS";
inline constexpr const char* kNetConnection = "MENU_NET_CONNECTION";
inline constexpr const char* kMultiGames = "MENU_MULTIGAMES";
inline constexpr const char* kComputerPlayers = "MENU_AICONFIG";
inline constexpr const char* kGameOptions = "GAME_OPTIONS";
inline constexpr const char* kGamepadConfig = "GAMEPAD_CONFIG";
inline constexpr const char* kKeyboardConfig = "KEYBOARD_CONFIG";

} // namespace screen
} // namespace game
