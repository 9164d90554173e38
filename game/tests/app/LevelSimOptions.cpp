// The level simulation's command line: the switches of the maze, the players and the run.
#include "game/tests/app/LevelSimOptions.h"

#include "game/maze/Maze.h"

#include <string>

namespace game::sim {
namespace {

std::vector<Switch>& Switches()
{
    static std::vector<Switch> switches;
    return switches;
}

// players=N: every slot is a computer player (the simulation has nobody at the keyboard), in its
// own colour, starting on the maze's diagonal and edges.
void SetPlayers(Maze& maze)
{
    const std::uint32_t players = TheOptions().players;
    if (players == 0)
        return;
    maze.players.playerCount = players;
    for (std::uint32_t i = 0; i < Maze::kMaxSlots; ++i) {
        PlayerSlot& slot = maze.players.slots[i];
        slot.controller = 1;
        slot.colour = static_cast<std::uint8_t>(i);
        slot.column = (i * 5) % maze.rules.width;
        slot.row = (i * 3) % maze.rules.height;
    }
}

[[maybe_unused]] const bool kSwitchesAdded = AddSwitches({
    { "maze=", [](std::string_view value) { TheOptions().mazes.emplace_back(value); } },
    { "players=", [](std::string_view value) { TheOptions().players = Number(value); } },
    { "minutes=", [](std::string_view value) { TheOptions().minutes = Number(value); } },
    { "goal=", [](std::string_view value) { TheOptions().goal = Number(value); } },
    { "share=", [](std::string_view value) { TheOptions().share = Number(value); } },
    { "limit=", [](std::string_view value) { TheOptions().limit = Number(value); } },
    { "build-only", [](std::string_view) { TheOptions().buildOnly = true; } },
});

[[maybe_unused]] const bool kPlayersHooked = (TheOptions().beforeBuild.emplace_back(SetPlayers), true);

} // namespace

Options& TheOptions()
{
    static Options options;
    return options;
}

bool AddSwitches(std::initializer_list<Switch> switches)
{
    Switches().insert(Switches().end(), switches);
    return true;
}

bool ApplySwitch(std::string_view argument)
{
    // Several parts of the simulation may take the same switch (each its own `seed=`): every one
    // that knows it gets its value, whichever registered first.
    bool known = false;
    for (const Switch& entry : Switches()) {
        if (argument.starts_with(entry.word)) {
            entry.apply(argument.substr(entry.word.size()));
            known = true;
        }
    }
    return known;
}

std::uint32_t Number(std::string_view text)
{
    return static_cast<std::uint32_t>(std::stoul(std::string(text), nullptr, 0));
}

} // namespace game::sim
