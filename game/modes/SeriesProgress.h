#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

class MazeConfig;
class MazeList;

// The levels of the series (counted from 0) whose first unlocking shows the level map before
// they are played.
inline constexpr std::array<std::uint32_t, 4> kMapLevels = { 11, 21, 31, 41 };

// Where the end of a maze of the series leads, decided from the series' list, the maze played,
// its result and the player's record (the index of the newest level unlocked).
struct SeriesStep {
    // The screen that follows: the level map, the next maze or the level list.
    const char* screen = nullptr;
    // The level to load next, when the player won and the list goes on; null otherwise.
    const MazeConfig* next = nullptr;
    // The record after this maze; raised by the first win of the newest level.
    std::uint32_t lastMazeCompleted = 0;
    // The record is saved (a win with a level to follow). A loss, or a win of the list's last
    // level, changes nothing on disk.
    bool save = false;
};

// A maze missing from the list counts as the index -1, so its win leads to the first level, which
// is never a new record.
SeriesStep NextSeriesStep(const MazeList& series, std::string_view mazeName, bool won, std::uint32_t lastMazeCompleted);

} // namespace game
