/*
 * Runs the closing screen of a maze. Activation settles the outcome, the picture and a prepared
 * voice line; Update then goes from black to the first picture frame, to waiting, to the
 * hand-over, with shown_ and done_ carrying the phase between frames. The voice is held only until
 * ReleaseVoice lets it go.
 */
#include "game/modes/GameOverMode.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/input/VJoystick.h"
#include "engine/render/Screen.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "game/actors/Heroes.h"
#include "game/maze/GameSession.h"
#include "game/maze/SlotCharacter.h"
#include "game/modes/MazeOutcome.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GameVJoystick.h"

#include <cstdio>

namespace game {

GameOverMode::GameOverMode()
    : engine::Menu(screen::kGameOver)
{
}

GameOverMode::~GameOverMode()
{
    ReleaseVoice();
}

void GameOverMode::Activate()
{
    done_ = false;
    shown_ = false;
    Maze& maze = GameSession();
    const MazeOutcome outcome = DecideOutcome(maze);
    share_ = outcome.share;
    // The range check comes before the index; a local slot outside the table counts as lost.
    won_ = maze.players.localSlot < Maze::kMaxSlots && outcome.won[maze.players.localSlot];
    const SlotCharacter* hero = maze.CharacterOf(maze.players.localSlot);
    kluft_ = hero && hero->GetCharacterCode() == kHeroes[kKluft].code;
    // Reads won_ and kluft_, so both must be set by now.
    PrepareVoice();
    const char* picture = kluft_ ? (won_ ? kKluftWon : kKluftLost) : (won_ ? kZorbyWon : kZorbyLost);
    picture_.raster.SetFileName(picture);
    // A picture that cannot be loaded is told by the engine as it loads.
    picture_.Activate();
}

void GameOverMode::PrepareVoice()
{
    ReleaseVoice();
    const std::uint32_t lines = kluft_ ? kKluftLines : (won_ ? kZorbyWinLines : kZorbyLoseLines);
    const std::uint32_t line = engine::NextRandom() % lines + 1;
    char file[16];
    std::snprintf(file, sizeof file, kVoiceFormat, kluft_ ? 'K' : 'Z', won_ ? "win" : "los", line);
    voiceFile_ = file;
    voice_ = engine::SoundManager().PlayFile("Voice", file, engine::Sound::kVoice, false, false);
    // A line that failed to load is dropped here, so VoiceOver reports true and the hand-over
    // never waits for it.
    if (voice_ && voice_->HasError())
        ReleaseVoice();
}

void GameOverMode::ReleaseVoice()
{
    if (voice_) {
        voice_->SetAutoDelete(true);
        voice_ = nullptr;
    }
}

bool GameOverMode::VoiceOver() const
{
    return voice_ == nullptr || voice_->IsStopped() || voice_->IsPaused();
}

void GameOverMode::Deactivate()
{
    // The voice line plays on after the mode and deletes itself; the mode keeps no hold on it.
    ReleaseVoice();
    picture_.Deactivate();
    engine::Menu::Deactivate();
}

void GameOverMode::Update()
{
    engine::Screen& screen = engine::TheScreen();
    screen.Fill(0);
    if (engine::ModeTime < kBlackMs) {
        GameSession().Update();
        screen.Flip();
        screen.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
        return;
    }
    // done_ is set only on a frame after the first picture frame, so the picture is drawn at least
    // once, and a leave request waits here until the voice ends.
    if (done_ && VoiceOver()) {
        HandOver();
        return;
    }
    if (!shown_) {
        picture_.Render();
        screen.Flip();
        if (voice_)
            voice_->Play();
        shown_ = true;
        return;
    }
    if ((GameVJoystick && GameVJoystick->WasPressed(kLeaveButton)) || engine::ModeTime > kShowMs)
        done_ = true;
    picture_.Render();
    screen.Flip();
}

} // namespace game
