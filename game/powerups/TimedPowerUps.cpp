/*
 * Runs effects that start on use and end by the clock. Use stamps the start and the length, marks
 * the power-up in use and calls the kind's Begin; IsOver compares the clock with the two values
 * and, once the time is up, calls End. The kinds act on their owner or on the game session in
 * Begin or Tick and take the effect back in End; strength has none of these.
 */
#include "game/powerups/TimedPowerUps.h"

#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "game/actors/Character.h"
#include "game/files/Theme.h"
#include "game/maze/GameSession.h"
#include "game/object3d/GameClock.h"

namespace game {

TimedPowerUp::TimedPowerUp(const PowerUpKind* kind, std::uint32_t duration)
    : PowerUp(kind)
    , duration_(duration)
{
    valueA = 0;
    valueB = duration;
}

bool TimedPowerUp::Use()
{
    valueA = GameClockNow();
    valueB = duration_;
    state = kInUse;
    Begin();
    return true;
}

bool TimedPowerUp::IsOver() const
{
    // Started at 1000 with 30000 ms, the effect still runs at 30999 and is over at 31000.
    if (GameClockNow() - valueA < valueB)
        return false;
    // The end runs once: the character removes the power-up as soon as it answers true.
    if (owner && state == kInUse) {
        // The query is const but ending changes the object, hence the cast. End runs only with an
        // owner, which PUSpeed::End relies on when it resets the speed factor.
        auto* self = const_cast<TimedPowerUp*>(this);
        self->End();
        self->state = kIdle;
    }
    return true;
}

void TimedPowerUp::Restore()
{
    valueB = duration_;
    valueA = 0;
    owner = nullptr;
}

PUSpeed::PUSpeed()
    : TimedPowerUp(FindPowerUpKind(kSpeedClass), kDuration)
{
}

bool PUSpeed::OwnedByLocalHuman() const
{
    return owner && owner->controller == Character::kLocalHuman;
}

void PUSpeed::Begin()
{
    // Only the player at this machine hears the speed: its sound, and the maze music's speed track.
    if (!OwnedByLocalHuman())
        return;
    engine::SoundManager().PlaySound(kSound, 0, true, true);
    if (engine::StreamedMusic* music = GameSession().look.theme.Music())
        music->PlayTrack(Theme::kSpeedTrack, 0, 0);
}

void PUSpeed::Tick()
{
    if (owner)
        owner->motion.speedFactor = kFactor;
}

void PUSpeed::End()
{
    if (OwnedByLocalHuman())
        if (engine::StreamedMusic* music = GameSession().look.theme.Music())
            music->PlayRandomTrack(0, 0);
    owner->motion.speedFactor = 1.0f;
}

void PUSpeed::Merge(CharacterPowerUp&)
{
    // Only the start moves: merged 20 s into the first run, the effect lasts 50 s in all.
    valueA = GameClockNow();
    Begin();
}

PUStrength::PUStrength()
    : TimedPowerUp(FindPowerUpKind(kStrengthClass), kDuration)
{
}

bool PUStrength::Use()
{
    // Sets the clock for IsOver but skips Begin.
    valueA = GameClockNow();
    valueB = duration_;
    return true;
}

PUColor::PUColor()
    : TimedPowerUp(FindPowerUpKind(kColourCurseClass), kDuration)
{
}

void PUColor::Begin()
{
    if (owner)
        GameSession().SetForcedColour(*owner);
}

void PUColor::End()
{
    GameSession().ClearForcedColour();
}

PUCurseCam::PUCurseCam()
    : TimedPowerUp(FindPowerUpKind(kCurseCamClass), kDuration)
{
    // Replaces the 2500 ms set by the base constructor; Use writes the full duration back.
    valueB = kLyingDuration;
}

void PUCurseCam::Begin()
{
    GameSession().CurseOthersCameras(owner);
}

void PUCurseCam::End()
{
    GameSession().EndCameraCurses(owner);
}

PUFreeze::PUFreeze()
    : TimedPowerUp(FindPowerUpKind(kFreezeClass), kDuration)
{
}

void PUFreeze::Begin()
{
    GameSession().FreezeOthers(owner);
}

void PUFreeze::End()
{
    GameSession().UnfreezeOthers(owner);
}

} // namespace game
