#pragma once

#include "puzzle/store/HighScoreTable.h"

#include <string>

namespace puzzle {

// The modal dialogs and messages that the game board opens.
class GameDialogs {
public:
    virtual ~GameDialogs() = default;
    // Asks the player for a name for the new high score; empty when nothing was typed.
    virtual std::string AskHighScoreName() = 0;
    virtual void ShowHighScores(const HighScoreTable& table) = 0;
    // An information message, such as a saved game that could not be used.
    virtual void ShowMessage(const std::string& text) = 0;
};

} // namespace puzzle
