#pragma once

#include "frontend/lobby/LobbyPackets.h"

#include <span>
#include <string_view>
#include <vector>

namespace frontend {

// What the tournament process asks of the maze-options lobby screen: the maze list's body, the
// chat log, its host buttons and the launch of the tournament.
class LobbyScreen {
public:
    virtual ~LobbyScreen() = default;

    // The chosen mazes to send to the joiners; false when there is no list to send.
    virtual bool WriteMazeList(std::vector<lobby::MazeListEntry>& mazes) = 0;
    // Takes the host's chosen mazes.
    virtual void ReadMazeList(std::span<const lobby::MazeListEntry> mazes) = 0;
    virtual void AddChatLine(std::string_view text) = 0;
    // Go, Add and Remove become usable: this machine hosts now.
    virtual void EnableButtons() = 0;
    virtual void Launch() = 0;
};

} // namespace frontend
