/*
 * Turns a maze summary into the texts of one list row, and converts it to and from the entry that
 * the maze list message carries. Fill takes its texts from MazeColumns, which needs no row to
 * work. ToListEntry cuts names and narrows numbers to the entry's fields, so what FromListEntry
 * gives back can differ from the maze that was sent.
 */
#include "frontend/lobby/MazeRow.h"

#include "frontend/dialogs/MazeConfigDialog.h"
#include "game/files/MazeConfig.h"

#include <algorithm>
#include <cstdio>

namespace frontend {
namespace {

using Dialog = MazeConfigDialog;

const char* SizeLetter(std::uint32_t cells)
{
    switch (cells) {
    case 8:
        return "S";
    case 12:
        return "M";
    case 16:
        return "L";
    default:
        return "";
    }
}

// The first match wins, with land tested first: land together with kBothKinds gives T&L, and timed
// together with tag gives Tag, not T.
const char* GoalWord(std::uint32_t goal)
{
    if (goal & Dialog::kLand)
        return (goal & Dialog::kBothKinds) ? "T&L" : "L";
    if (goal & Dialog::kBothKinds)
        return "T&L";
    if (goal & Dialog::kTimed)
        return (goal & Dialog::kTag) ? "Tag" : "T";
    if (goal & Dialog::kTag)
        return "Tag";
    return "";
}

} // namespace

MazeRow::MazeRow(engine::Font* font)
    : MultiLineTextBox(kColumns)
{
    SetFont(font);
    SetRect({ 0, 0, kWidth - 1, kHeight - 1 });
    for (std::uint32_t i = 0; i < kColumns; ++i)
        SetLineOffset(i, kColumnX[i]);
}

void MazeRow::Fill(const game::MazeConfig& maze)
{
    SetName(std::string(maze.GetName()).c_str());
    const auto columns = MazeColumns(maze);
    for (std::uint32_t i = 0; i < kColumns; ++i)
        SetLineText(i, columns[i]);
}

std::array<std::string, MazeRow::kColumns> MazeColumns(const game::MazeConfig& maze)
{
    const std::uint32_t goal = maze.goalFlags;
    std::string time = "----";
    // A goal of land alone keeps the dashes even when timeLimit is set. Otherwise 125 seconds
    // gives 125 / 60 = 2 and 125 % 60 = 5, shown as 2:05.
    if (goal & (Dialog::kTimed | Dialog::kBothKinds | Dialog::kTag)) {
        char text[16];
        std::snprintf(text, sizeof text, "%1u:%02u", maze.timeLimit / 60, maze.timeLimit % 60);
        time = text;
    }
    const std::string share = (goal & (Dialog::kLand | Dialog::kBothKinds)) ? std::to_string(maze.share) : "--";
    return { std::string(maze.GetName()), SizeLetter(maze.width), GoalWord(goal), time, share };
}

lobby::MazeListEntry ToListEntry(const game::MazeConfig& maze)
{
    lobby::MazeListEntry entry;
    // Both names are cut to one character less than their field, which leaves room for a
    // terminating zero.
    entry.name = maze.GetName().substr(0, lobby::kMazeNameField - 1);
    entry.file = maze.GetFileName().substr(0, lobby::kMazeFileField - 1);
    entry.goal = static_cast<std::uint16_t>(maze.goalFlags);
    entry.timeLimit = static_cast<std::uint16_t>(maze.timeLimit);
    // Clamped before the cast, which alone would wrap: 300 becomes 255 here, not 44.
    entry.share = static_cast<std::uint8_t>(std::min<std::uint32_t>(maze.share, 0xFF));
    entry.size = static_cast<std::uint8_t>(std::min<std::uint32_t>(maze.width, 0xFF));
    for (std::size_t i = 0; i < lobby::kMazeShots; ++i)
        entry.shots[i] = maze.shotFlags[i] != 0;
    return entry;
}

game::MazeConfig FromListEntry(const lobby::MazeListEntry& entry)
{
    // Members that the entry has no place for keep what the constructor gave them.
    game::MazeConfig maze;
    maze.SetName(entry.name);
    maze.SetFileName(entry.file);
    maze.goalFlags = entry.goal;
    maze.timeLimit = entry.timeLimit;
    maze.share = entry.share;
    maze.width = entry.size;
    for (std::size_t i = 0; i < lobby::kMazeShots; ++i)
        maze.shotFlags[i] = entry.shots[i] ? 1 : 0;
    return maze;
}

} // namespace frontend
