#pragma once

#include "game/actors/Character.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class Maze;
}

namespace game::sim {

// What the command line asks of the level simulation. A file of the simulation that adds switches
// keeps its settings here or in its own globals, and reaches the run through the hooks.
struct Options {
    std::vector<std::string> mazes;
    std::uint32_t players = 0; // 0: the maze's own count
    std::uint32_t minutes = 0; // 0: until the goal decides
    std::uint32_t goal = 0; // 0: the maze's own goal
    std::uint32_t share = 0;
    std::uint32_t limit = 0;
    bool buildOnly = false;
    // Makes the character of each computer player's slot; null: the simulation's own wanderers.
    std::function<std::unique_ptr<Character>()> makeComputer;
    // Run in order after the maze is prepared and its goal, share and limit are set, before the
    // level is built: the place to set the slots' controllers, colours and start cells.
    std::vector<std::function<void(Maze&)>> beforeBuild;
    // Run in order after the level is built, before it is played.
    std::vector<std::function<void(Maze&)>> afterBuild;
    // Run in order after each frame of play, with the game time in ms.
    std::vector<std::function<void(const Maze&, std::uint32_t now)>> afterFrame;
    // Lines of their own for the end of the run, after the outcome.
    std::vector<std::function<std::string(const Maze&)>> report;
    // Run in order once the level is built, before the clock starts (a network run's start).
    std::vector<std::function<void(Maze&)>> beforePlay;
    // Run at the start of each frame of play, before the maze's update; a frame for which one
    // answers false is not played (the run is paused).
    std::vector<std::function<bool(Maze&)>> eachFrame;
    // Run in order when the play ends, before the maze is over and the outcome is printed.
    std::vector<std::function<void(Maze&)>> afterPlay;
    // The frames follow the platform's own clock, 17 a second, instead of a simulated clock that
    // runs as fast as the machine allows.
    bool realTime = false;
};

Options& TheOptions();

// One switch of the command line: the word it starts with ("players=", or a whole word such as
// "build-only") and what it does with the text after the word.
struct Switch {
    std::string_view word;
    std::function<void(std::string_view value)> apply;
};

// Adds switches. Each file of the simulation adds its own from a static initialiser, so that they
// are known before the command line is read.
bool AddSwitches(std::initializer_list<Switch> switches);
// Applies every switch that the argument starts with; false when no switch does.
bool ApplySwitch(std::string_view argument);
// A number of the command line: decimal, or hexadecimal after 0x.
std::uint32_t Number(std::string_view text);

} // namespace game::sim
