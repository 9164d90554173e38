// Pausing, resuming and leaving a maze run, and the run's meetings with the other machines of a
// network game.
#include "engine/app/ApplicationState.h"
#include "engine/core/Menu.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/kaDialogBox.h"
#include "game/maze/GameSession.h"
#include "game/maze/LevelCast.h"
#include "game/modes/RunMode.h"
#include "game/modes/ScreenNames.h"
#include "game/object3d/GameClock.h"

namespace game {

void RunMode::Pause()
{
    engine::SetApplicationState(engine::kStateClockStopped);
    pauseStart_ = GameClockNow();
}

void RunMode::Resume()
{
    if (started_) {
        GameSession().ShiftClock(static_cast<std::int32_t>(GameClockNow() - pauseStart_));
        engine::SetApplicationState(engine::kStateRunning);
    } else {
        countdownStart_ = 0;
    }
}

void RunMode::ResumeFromPause(bool sendToggle)
{
    if (!NetworkGame || pausedHere_ || remoteResumeRequest) {
        frontEnd_->PauseDialog().Close();
        RemoveCursor();
        Resume();
        if (NetworkGame && pausedHere_ && sendToggle)
            SendPauseToggle();
        remoteResumeRequest = false;
        pausedHere_ = false;
    }
    // The pause does not count as time holding the cheese.
    if (cast_) {
        if (SlotCharacter* holder = cast_->GetCheeseCarrier();
            holder && cast_->GetCheeseState() == CheeseState::Carried)
            cast_->SetCheeseStart(*holder, engine::CurrentTime);
    }
}

void RunMode::ExitRun(const char* screenName, bool leaveSession)
{
    (void)leaveSession;
    engine::TheScreen().Fill(0);
    RestoreMenuDisplay();
    Deactivate();
    Maze& maze = GameSession();
    maze.Teardown();
    maze.Deactivate();
    frontEnd_->StartInterfaceAudio();
    const char* next = screenName;
    if (!next || !*next) {
        if (NetworkGame)
            next = screen::kMainMenu;
        else if (maze.goalFlags & Maze::kSeries)
            next = screen::kLevelList;
        else
            next = screen::kMazeOptions;
    }
    engine::SwitchToScreen(nullptr, next);
    frontEnd_->StopInterfaceMusic();
    MazeInPlay = false;
}

void RunMode::StartHandshake() { }

bool RunMode::ReceiveMessages()
{
    return false;
}

void RunMode::SendPauseToggle() { }

void RunMode::SendTimeSync() { }

} // namespace game
