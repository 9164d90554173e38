// Pausing, resuming and leaving a maze run, and the run's meetings and messages with the other
// machines of a network game.
#include "engine/app/ApplicationState.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Menu.h"
#include "engine/render/Screen.h"
#include "engine/sound/StreamedMusic.h"
#include "engine/ui/gadget/kaDialogBox.h"
#include "game/maze/GameSession.h"
#include "game/modes/RunMode.h"
#include "game/modes/RunSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/object3d/GameClock.h"
#include "game/settings/GamePrefs.h"

namespace game {
namespace {

// A lost session fades the maze's music out to this volume over that time.
constexpr float kLostSessionVolume = 60.0f;
constexpr std::uint32_t kLostSessionFadeMs = 4000;

} // namespace

bool RunMode::Pause()
{
    return pause_.Pause(GameClockNow());
}

void RunMode::Resume()
{
    // A zero start makes the countdown begin afresh instead of going on from where the pause fell.
    if (pause_.Resume(GameSession(), started_, GameClockNow()))
        countdownStart_ = 0;
}

void RunMode::ResumeFromPause(bool sendToggle)
{
    // Asked before the call below, which changes the pause state. When this machine may not
    // resume, the dialog and its cursor stay.
    if (pause_.MayResume()) {
        frontEnd_->PauseDialog().Close();
        RemoveCursor();
    }
    if (pause_.ResumeFromPause(GameSession(), TheGamePacket, started_, sendToggle, GameClockNow(), engine::CurrentTime)
        && !started_)
        countdownStart_ = 0;
}

void RunMode::SendPauseToggle()
{
    RunPause::SendToggle(TheGamePacket);
}

void RunMode::StartHandshake()
{
    // The name is copied into a string to get a terminated text; the temporary lives until Run has
    // returned.
    const engine::ErrorCode error
        = handshake_.Run(TheGamePacket, std::string(GamePreferences().GetPlayerName()).c_str());
    // Set only on failure, so that a successful handshake does not wipe out an error already kept.
    if (error)
        SetError(error);
}

bool RunMode::ReceiveMessages()
{
    if (!run_session::ReceiveMessages(TheGamePacket, dispatcher_, &handshake_))
        return false;
    // The fade has to start before ExitRun, which tears down the maze whose theme owns this music.
    if (engine::StreamedMusic* music = GameSession().look.theme.Music())
        music->FadeTo(kLostSessionVolume, kLostSessionFadeMs);
    ExitRun(screen::kMainMenu, true);
    return true;
}

void RunMode::SendTimeSync()
{
    const std::uint32_t now = engine::CurrentTime;
    // Only the host sends, and only while a maze is in play. With the last message at 20000, the
    // next goes out at 30000 or in the first frame after it.
    if (!NetworkGame || !MazeInPlay || !HostingGame || now - lastTimeSync_ < kTimeSyncMs)
        return;
    TheGamePacket.BuildTimeSync(GameSession().clock.SecondsLeft() * 1000);
    TheGamePacket.SendToAll(false);
    lastTimeSync_ = now;
}

// Blanks the screen before the display mode changes, leaves the network session, then deactivates
// the run before the maze under it is torn down. A null screen name lets ScreenAfterRun choose
// from the maze, which is the session's own object and still exists after its teardown.
void RunMode::ExitRun(const char* screenName, bool leaveSession)
{
    engine::TheScreen().Fill(0);
    RestoreMenuDisplay();
    run_session::Leave(leaveSession, frontEnd_->LeaveHooks());
    Deactivate();
    Maze& maze = GameSession();
    maze.Teardown();
    maze.Deactivate();
    frontEnd_->StartInterfaceAudio();
    engine::SwitchToScreen(nullptr, run_session::ScreenAfterRun(screenName, maze));
    frontEnd_->StopInterfaceMusic();
    MazeInPlay = false;
}

} // namespace game
