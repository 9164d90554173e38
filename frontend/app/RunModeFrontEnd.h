#pragma once

#include "frontend/app/CheatCodeEntry.h"
#include "frontend/dialogs/EscapeDialog.h"
#include "frontend/dialogs/QuitDialog.h"
#include "frontend/lobby/GameNameDialog.h"
#include "game/modes/RunFrontEnd.h"

namespace frontend {

// The front end of the maze run mode: its pause, quit and waiting dialogs, its cheat-code
// listener, the menus' cursor and the game application's quick start, sound tables and farewell.
class RunModeFrontEnd : public game::RunFrontEnd {
public:
    RunModeFrontEnd();

    engine::kaDialogBox& PauseDialog() override { return pause_; }
    game::PauseChoice PauseDialogChoice() const override;
    void EnableResume(bool enabled) override;
    engine::kaDialogBox& QuitDialog() override { return quit_; }
    bool QuitConfirmed() const override { return quit_.Answer() == QuitDialog::kYes; }
    engine::kaDialogBox& WaitingDialog() override { return waiting_; }
    engine::CodeEntry& CheatCodes() override { return cheats_; }
    engine::Cursor* DefaultCursor() override;
    bool QuickStart() const override;
    void CreateGameSounds() override;
    void ShowExitDialog() override;
    void StartInterfaceAudio() override;
    void StopInterfaceMusic() override;
    game::run_session::LeaveHooks LeaveHooks() override;
    // Both kept by the tournament process until its pump resumes after the run.
    void KeepPlayerLoss(std::span<const std::uint8_t> message) override;
    void KeepHostMove() override;

private:
    EscapeDialog pause_;
    frontend::QuitDialog quit_;
    frontend::WaitingDialog waiting_;
    CheatCodeEntry cheats_;
};

// The game's maze run mode with the front end's dialogs.
engine::Menu* MakeRunMode();

} // namespace frontend
