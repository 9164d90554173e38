#pragma once

#include <cstdint>
#include <string>

namespace game {

class AIConfig;
class Maze;
class MazeConfig;

// The choices a maze run makes from the session, the preferences and the maze lists before it
// starts: what the description says, which camera shot is taken, who the computer players are,
// what a tournament's list entry overrides, which display the run uses and which countdown
// picture shows. Each is a plain function of its inputs, so the run mode only applies them.

// The description's text: the maze's own description in the series; otherwise the text of the
// first goal bit set in the order 0x4000, 0x2000, 0x1000, 0x8000; empty with none of them.
std::string GoalText(const Maze& maze);

// The camera shot: from the preferred shot on, cycling 0, 1, 2, 3, the first one that the play
// flags allow (bits 0x02, 0x04, 0x08, 0x10). When none is allowed, or the preference is above 3,
// the play flags gain 0x02 and shot 0 is taken.
std::uint32_t ChooseCameraShot(std::uint32_t preferred, std::uint8_t& playFlags);

// The computer players of a single game: as many as the maze has start cells besides the local
// player's (at most 7; 7 also when the maze has none), from the first four entries of the
// computer-player settings that name a hero, in the slots after the local player's. A skill
// outside 1 to 3 plays as skill 1, so that a damaged settings file never makes a second local or a
// remote player. The player count becomes 1 + the computer players.
void SetUpComputerPlayers(Maze& maze, const AIConfig& config);

// A tournament's list entry decides the goal: the goal bits (the play mode bits stay), the share,
// the time limit and, outside a local multiplayer game, the camera shots 0 to 2.
void ApplyTournamentEntry(Maze& maze, const MazeConfig& entry);

// The display of a run.
struct RunDisplay {
    std::uint32_t width = 640;
    std::uint32_t height = 480;
    std::uint32_t depth = 16;
    std::uint32_t renderMode = 2;
};
// 320 x 200 in low resolution, else 640 x 480; depth 8 with the 8-bit colour flag, else 16, and 0
// (the desktop's) in a window; render mode 1 with the 8-bit flag, else 0 in full resolution with a
// hardware device and 2 otherwise. The rasteriser draws 8-bit pixels only: a window at the
// desktop's depth is never drawn by it, whatever the flag says.
RunDisplay ChooseRunDisplay(bool lowResolution, bool eightBit, bool windowed, bool hardware);
// Whether the run draws with the rasteriser: with the 8-bit colour flag, outside a window.
bool RasterisedDisplay(bool eightBit, bool windowed);

// The countdown picture for the time since the countdown began: 3 for the first step, then 2, 1
// and GO (answered as 0).
std::uint32_t CountdownNumber(std::uint32_t elapsed, std::uint32_t step);

} // namespace game
