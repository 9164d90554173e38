/*
 * Gives each view command a number and builds two constant tables on those numbers: one with the
 * texts for menu, toolbar and status line, one with the order of the toolbar's buttons. The
 * toolbar table holds numbers alone, so a button's prompt and tooltip are those of the text row
 * with the same number. A new command needs a number and a row, and a toolbar entry only if it is
 * to have a button.
 */
#pragma once

#include <array>
#include <cstdint>

namespace puzzle {

// The view's commands, by their numbers.
namespace command {
// The numbers must stay distinct and non-zero: a search stops at the first match, and 0 marks a
// toolbar separator.
inline constexpr int kAbout = 1;
inline constexpr int kExit = 2;
inline constexpr int kFullScreen = 7;
inline constexpr int kChangeMode = 32773;
inline constexpr int kPerspective = 32783;
inline constexpr int kMusic = 32784;
inline constexpr int kTopScores = 32785;
inline constexpr int kNewGame = 32786;
inline constexpr int kFrameRate = 32788;
inline constexpr int kAlternativeMouse = 32789;
inline constexpr int kFlatShading = 32790;
inline constexpr int kMoreFaces = 32791;
inline constexpr int kFewerFaces = 32792;
inline constexpr int kWebSite = 57666;
} // namespace command

// A command as the menu, the toolbar and the status line show it. The prompt's text after "\n"
// is the toolbar's tooltip.
struct CommandText {
    int id;
    const char* menu; // null: not in the menu
    const char* prompt;
};

// In the menu texts "&" marks the access key and "\t" sets off the shortcut, which is only shown
// here, not bound. The size must follow the rows: a missing row would leave an entry with id 0 and
// null texts.
inline constexpr std::array<CommandText, 14> kCommandTexts = { {
    { command::kNewGame, "New\tF2", "Start new game\nNew Game" },
    { command::kTopScores, "Top Scores\tF5", "Show top ten scores\nTop Scores" },
    { command::kExit, "E&xit\tAlt+X", "Exit Lumo 3D" },
    { command::kChangeMode, "&Change mode...", "Change display mode\nChange Mode" },
    { command::kFullScreen, "&Fullscreen\tF6", "Toggle full screen\nFull Screen" },
    { command::kMusic, "&Music\tF3", "Toggle music ans sound effects\nToggle Music" },
    { command::kPerspective, "&Perspective\tF4", "Toggle perspective\nPerspective" },
    { command::kAlternativeMouse, "&Alternative Mouse\tCtrl+M",
        "Toggle alternative mouse pointer display/Toggle Mouse" },
    { command::kFlatShading, "&Flat Shading\tF7", "Toggle flat / gouraud shading mode\nFlat Shading" },
    { command::kMoreFaces, "&Increase Face Count\t+", "Increase gem face count\nIncrease Face Count" },
    { command::kFewerFaces, "&Decrease Face Count\t-", "Decrease gem face count\nDecrease Face Count" },
    { command::kWebSite, "&Lumo 3D Website", "Open the Lumo 3D web site\nWebsite" },
    { command::kAbout, "&About Lumo 3D...\tF1", "Display program information, version number and copyright\nAbout" },
    { command::kFrameRate, nullptr, "" },
} };

// The toolbar's buttons in order; 0 is a separator.
inline constexpr std::array<int, 14> kToolbarLayout = { command::kNewGame, command::kTopScores, 0, command::kFullScreen,
    command::kChangeMode, 0, command::kMusic, command::kPerspective, command::kAlternativeMouse, command::kFlatShading,
    command::kMoreFaces, command::kFewerFaces, 0, command::kAbout };

// The result points into the constant table and stays valid for the whole run; it is null for an
// unknown number, the separator 0 included.
const CommandText* FindCommand(int id);

} // namespace puzzle
