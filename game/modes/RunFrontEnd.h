#pragma once

#include "game/modes/RunSession.h"

#include <cstdint>
#include <span>

namespace engine {
class CodeEntry;
class Cursor;
class kaDialogBox;
} // namespace engine

namespace game {

// What the pause dialog was closed with.
enum class PauseChoice : std::uint8_t { Resume = 0, QuitToMenu = 1, QuitGame = 2 };

// What a maze run needs of the game's front end: its in-game dialogs (the pause dialog with its
// three choices, the quit confirmation, the waiting box), the cheat-code listener, the menus'
// mouse cursor, the game file's quick start and the game application's sounds and farewell. The
// front end implements it for the run mode it builds.
class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;

    virtual engine::kaDialogBox& PauseDialog() = 0;
    virtual PauseChoice PauseDialogChoice() const = 0;
    // The pause dialog's Resume button takes input, or shows itself disabled.
    virtual void EnableResume(bool enabled) = 0;
    virtual engine::kaDialogBox& QuitDialog() = 0;
    virtual bool QuitConfirmed() const = 0;
    virtual engine::kaDialogBox& WaitingDialog() = 0;
    virtual engine::CodeEntry& CheatCodes() = 0;
    // The mouse cursor of the menus and dialogs; null before the menus made it.
    virtual engine::Cursor* DefaultCursor() = 0;
    // The game file asked to start straight into a maze.
    virtual bool QuickStart() const = 0;
    // The in-game sound keys replace the interface's.
    virtual void CreateGameSounds() = 0;
    // The farewell picture before the program ends.
    virtual void ShowExitDialog() = 0;
    // The interface sounds come back after a run left early, and its music stops.
    virtual void StartInterfaceAudio() = 0;
    virtual void StopInterfaceMusic() = 0;
    // What the tournament's lobby does when a network run is left.
    virtual run_session::LeaveHooks LeaveHooks() = 0;
    // On the host: the system message of a player who left the session during the run, kept for
    // the tournament's lobby, which takes the player out of its table once the run is over.
    virtual void KeepPlayerLoss(std::span<const std::uint8_t> message) = 0;
    // This machine became the session's host during the run: the lobby takes the host's part once
    // the run is over.
    virtual void KeepHostMove() = 0;
};

} // namespace game
