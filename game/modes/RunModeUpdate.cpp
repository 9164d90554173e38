// The maze run mode's frame: the description, the countdown, the running maze with its goal
// check, the pause with its dialogs and cheat codes, and the ending that hands over to GAME_OVER.
#include "engine/app/ApplicationState.h"
#include "engine/core/Base.h"
#include "engine/core/DebugTrace.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/CodeEntry.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Scene.h"
#include "engine/render/Screen.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/kaDialogBox.h"
#include "engine/ui/gadget/kaMessageDialog.h"
#include "game/hud/TheHud.h"
#include "game/maze/GameSession.h"
#include "game/maze/LevelCast.h"
#include "game/modes/MazeOutcome.h"
#include "game/modes/RunMode.h"
#include "game/modes/RunRules.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/object3d/GameClock.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/GameVJoystick.h"
#include "platform/input/ScanCode.h"

#include <string>

namespace game {
namespace {

constexpr std::uint32_t kJoystickFirstButton = 0;
// The camera shots that the preferences keep; the view from the character and the still view
// are kept as the overview.
constexpr std::uint32_t kStoredShots = 3;

bool PausePressed()
{
    return GameVJoystick && GameVJoystick->WasPressed(RunMode::kPauseButton);
}

} // namespace

// Each frame runs one phase. Until started_ is set these are the description, then the music with
// the handshake, then the countdown; afterwards they are the ending, the running maze or the
// pause.
void RunMode::Update()
{
    // While an error is set the run goes no further, and only the handshake's time-out is resolved
    // here. It is cleared before anything else, so the next frame does not leave the run and show
    // the box again.
    if (HasError()) {
        if (GetError() == kHandshakeTimedOut) {
            ClearError();
            ExitRun(screen::kMainMenu, true);
            engine::ErrorBox::Show(
                engine::ErrorBox::kStop, engine::ErrorBox::kOk, engine::Base::GetErrorText(kHandshakeFailedMessage));
        }
        return;
    }
    if (!started_) {
        const bool singlePlayer = (GameSession().rules.goalFlags & Maze::kMultiplayerModes) == 0;
        // Multiplayer runs skip the description. countdownStart_ at 0 means that the countdown has
        // not begun, so PlayMazeMusic gets the frame, and the time it stores there sends later
        // frames to UpdateCountdown.
        if (singlePlayer && !descriptionClosed_)
            UpdateDescription();
        else if (countdownStart_ == 0)
            PlayMazeMusic();
        else
            UpdateCountdown();
        return;
    }
    // The ending is tested before the application state, so once begun it plays on whatever that
    // state is.
    if (ending_)
        UpdateEnding();
    else if (engine::ApplicationState == engine::kStateRunning)
        UpdateRunning();
    else if (engine::ApplicationState == engine::kStateClockStopped)
        UpdatePaused();
}

void RunMode::UpdateDescription()
{
    description_->Update();
    Render();
    const engine::Keyboard* keyboard = engine::TheKeyboard;
    const bool key
        = keyboard && (keyboard->WasPressed(platform::dik::kEscape) || keyboard->WasPressed(platform::dik::kSpace));
    const bool joystick = engine::TheJoystick && engine::TheJoystick->WasPressed(kJoystickFirstButton);
    if (description_->IsDone() || key || joystick) {
        descriptionClosed_ = true;
        // With the description closed, zero sends the next Update to PlayMazeMusic.
        countdownStart_ = 0;
        RemoveCursor();
        engine::SoundManager().PlayFile(nullptr, kGoSound, 0, true, true);
    }
    if (!descriptionClosed_)
        description_->Render();
    engine::TheScreen().Flip();
}

// The track is started but held while StartHandshake runs, and sounds only afterwards. The
// countdown's start is read after the handshake, so the time spent there is not taken off the
// countdown. kNoCountdown makes the first number count as a change.
void RunMode::PlayMazeMusic()
{
    engine::StreamedMusic* music = GameSession().look.theme.Music();
    if (music) {
        music->PlayRandomTrack(0, 0);
        music->Pause();
    }
    StartHandshake();
    if (music)
        music->Resume();
    countdownStart_ = GameClockNow();
    countdownShown_ = kNoCountdown;
}

void RunMode::UpdateCountdown()
{
    const std::uint32_t elapsed = GameClockNow() - countdownStart_;
    // Past the full length the frame ends without drawing. The handshake runs once more before
    // StartRun, so the run does not start until that call has returned.
    if (elapsed > countdownLength_) {
        StartHandshake();
        StartRun();
        return;
    }
    GameSession().Update();
    Render();
    const std::uint32_t number = CountdownNumber(elapsed, countdownStep_);
    if (number != countdownShown_) {
        countdownShown_ = number;
        engine::DebugTrace("countdown " + std::to_string(number));
    }
    // Numbers 3, 2 and 1 pick indexes 2, 1 and 0. Number 0 needs its own case, the last picture,
    // because number - 1 would wrap round and index outside the array.
    countdown_[number == 0 ? countdown_.size() - 1 : number - 1].Render();
    engine::TheScreen().Flip();
}

void RunMode::UpdateEnding()
{
    Maze& maze = GameSession();
    maze.Update();
    if (engine::CurrentCamera)
        engine::CurrentCamera->Update();
    Hud& hud = TheHud();
    hud.Update();
    engine::TheScreen().ClearViewport();
    if (engine::TheScene)
        engine::TheScene->Update();
    hud.Render();
    banner_->Draw(nullptr);
    // endingStart_ was taken from engine::CurrentTime, so the comparison must use that clock and
    // not GameClockNow.
    if (engine::CurrentTime - endingStart_ > kEndingMs) {
        RestoreMenuDisplay();
        Deactivate();
        MazeInPlay = false;
        engine::SwitchToScreen(nullptr, screen::kGameOver);
        if (maze.look.theme.Music())
            maze.look.theme.Music()->SetVolume(kEndingMusicVolume);
    }
    engine::TheScreen().Flip();
}

void RunMode::UpdateRunning()
{
    if (ReceiveMessages()) {
        ShowDefaultCursor();
        return;
    }
    Maze& maze = GameSession();
    maze.Update();
    if (engine::CurrentCamera)
        engine::CurrentCamera->Update();
    Hud& hud = TheHud();
    hud.Update();
    SendTimeSync();
    // The run is decided when CheckGameOver answers anything but -1 or when no time is left. The
    // || stops at the first true side, so UpdateTimeLeft is not called in a frame that
    // CheckGameOver has already decided.
    const bool decided = maze.CheckGameOver(true) != -1 || maze.UpdateTimeLeft() == 0;
    if (decided && !ending_)
        BeginEnding();
    engine::Screen& screen = engine::TheScreen();
    screen.ClearViewport();
    if (engine::TheScene)
        engine::TheScene->Update();
    hud.Render();
    screen.Flip();
    screen.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    // The dialog opens after the flip, so it first shows in a later frame. When the button and a
    // remote request meet in one frame, the request wins and no toggle is sent back.
    if (PausePressed() || pause_.remotePause)
        OpenPauseDialog(pause_.remotePause);
}

void RunMode::BeginEnding()
{
    ending_ = true;
    Maze& maze = GameSession();
    maze.MuteAllCharacters();
    if (maze.look.theme.Music())
        maze.look.theme.Music()->PlayRandomTrack(0, 0);
    maze.rules.playFlags |= Maze::kMazeOver;
    GamePrefs& prefs = GamePreferences();
    const std::uint32_t shot = cast_ ? cast_->GetCameraShot() : 0;
    // Shot 2 is stored as 2 and shot 3 as 0; without a cast 0 is stored as well.
    prefs.cameraShot = shot < kStoredShots ? shot : 0;
    prefs.hudMode = TheHud().displayMode;
    prefs.SaveFile();
    endingStart_ = engine::CurrentTime;
    engine::DebugTrace("run over tiles " + TileColours(maze));
}

void RunMode::OpenPauseDialog(bool remote)
{
    engine::kaDialogBox& dialog = frontEnd_->PauseDialog();
    dialog.CenterOnScreen();
    dialog.Open();
    // Resuming from the dialog is switched off when another machine paused, in line with
    // RunPause::MayResume.
    frontEnd_->EnableResume(!remote);
    ShowDefaultCursor();
    if (remote)
        pause_.PauseForRemote(GameClockNow());
    else
        pause_.PauseHere(TheGamePacket, GameClockNow());
}

void RunMode::UpdatePaused()
{
    Render();
    // Messages are taken during the pause too, because the toggle that ends a remote pause arrives
    // as one of them.
    if (ReceiveMessages())
        return;
    if (PausePressed() || pause_.remoteResume)
        ResumeFromPause(true);
    FeedCheatDigits();
    engine::kaDialogBox& pause = frontEnd_->PauseDialog();
    if (!pause.IsClosed()) {
        pause.Update();
        // The dialog was open before its Update, so finding it closed now means that the choice
        // was made in this frame. Each choice is therefore acted on once.
        if (pause.IsClosed()) {
            switch (frontEnd_->PauseDialogChoice()) {
            case PauseChoice::Resume:
                RemoveCursor();
                ResumeFromPause(true);
                break;
            case PauseChoice::QuitToMenu:
                ResumeFromPause(true);
                ExitRun(screen::kMainMenu, NetworkGame);
                return;
            case PauseChoice::QuitGame:
                frontEnd_->QuitDialog().CenterOnScreen();
                frontEnd_->QuitDialog().Open();
                MazeInPlay = false;
                break;
            }
        }
        pause.Render();
    }
    engine::kaDialogBox& quit = frontEnd_->QuitDialog();
    if (!quit.IsClosed()) {
        quit.Update();
        if (quit.IsClosed()) {
            RemoveCursor();
            if (frontEnd_->QuitConfirmed()) {
                frontEnd_->ShowExitDialog();
                engine::SetApplicationState(engine::kStateQuit);
                return;
            }
            ShowDefaultCursor();
            // A declined quit brings the pause dialog back. Its turn in this frame has passed, so
            // it is drawn from the next one on.
            pause.Open();
        }
        quit.Render();
    }
    engine::TheScreen().Flip();
}

// Button n enters digit n. Until the codes are armed only the arm code is checked, and after that
// only the trigger code. One branch runs per call, so the same frame cannot both arm and trigger.
void RunMode::FeedCheatDigits()
{
    if (!GameVJoystick)
        return;
    engine::CodeEntry& codes = frontEnd_->CheatCodes();
    for (std::uint32_t button = 0; button < kDigitButtons; ++button)
        if (GameVJoystick->WasPressed(button))
            codes.AddDigit(button);
    if (codes.IsArmed()) {
        if (codes.CheckTriggerCode())
            engine::SoundManager().PlayFile(nullptr, kCheatSound, 0, true, true);
    } else if (codes.CheckArmCode()) {
        engine::SoundManager().PlayFile(nullptr, kArmSound, 0, true, true);
    }
}

} // namespace game
