/*
 * Lets a character send out one decoy of itself and removes it after a fixed time. Use only puts
 * the spool in use; Update then waits for the owner's "Spew_out" snippet before ReleaseDecoy
 * builds the double and starts its clock. From then on Update drives the decoy through TickDecoy,
 * until Stop spends the charge and deletes it. While decoyActive_ is set, the spool can be neither
 * used again nor released.
 */
#include "game/powerups/Spool.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "game/actors/Character.h"
#include "game/actors/ComputerPlayer.h"
#include "game/object3d/GameClock.h"
#include "platform/text/AsciiCase.h"

namespace game {

PUSpool::PUSpool()
    : ChargePowerUp(FindPowerUpKind(kSpoolClass), kCharges, "SPOOL")
{
}

PUSpool::~PUSpool()
{
    // Suspends and deactivates a decoy that is still out, which the unique_ptr alone would not do.
    DeleteDecoy();
}

bool PUSpool::Release()
{
    return !decoyActive_ && ChargePowerUp::Release();
}

bool PUSpool::Use()
{
    // The charge is only tested here and spent in Stop, so the flag has to bar a second use in
    // between.
    if (valueB == 0 || decoyActive_)
        return false;
    state = kInUse;
    return true;
}

void PUSpool::Update()
{
    if (state == kInUse) {
        if (owner && platform::EqualsIgnoreCase(owner->action.snippet.data(), "Spew_out")) {
            // Going idle right after the release keeps the next Update from releasing again and
            // lets it reach TickDecoy.
            ReleaseDecoy();
            state = kIdle;
        }
        return;
    }
    TickDecoy();
    if (state == kLying)
        UpdateLying();
}

void PUSpool::ReleaseDecoy()
{
    // A player's double steers itself as a computer player that only wanders; a character of
    // another machine gets a plain double, which that machine's messages move.
    if (!decoy_)
        decoy_ = owner->IsKindOf(Character::kPlayerClass) ? std::make_unique<ComputerPlayer>()
                                                          : std::make_unique<Character>();
    Character& decoy = *decoy_;
    decoy.kindFlags |= Character::kGhost;
    decoy.PlaceAtCell(owner->GetColumn(), owner->GetRow());
    decoy.SetAngles(owner->angles[0], owner->angles[1], owner->angles[2]);
    decoy.motion.direction = owner->motion.direction;
    decoy.SetName(kDecoyName);
    decoy.SetFileName(kDecoyModel);
    decoy.SetDescription(engine::ArtFolder.c_str());
    decoy.kind = kDecoyKind;
    decoy.controller = Character::kNoController;
    decoy.RemoveFromWorld();
    decoy.kindFlags |= Character::kDecoy;
    decoy.Activate();
    decoy.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    decoy.Reset();
    decoy.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    decoy.SetAnimation("Leap", Character::State::Leap, true);
    decoy.motion.speed = kDecoySpeed;
    decoy.colour = owner->colour;
    decoy.AddToWorld();
    decoy.networkId = owner->networkId;
    decoyActive_ = true;
    // The life counts from the release, not from Use: a decoy released at 5000 is still within its
    // time at 25000 and past it at 25001.
    decoyStart = GameClockNow();
}

void PUSpool::TickDecoy()
{
    if (!decoyActive_)
        return;
    decoy_->Update();
    // Only the machine that steers the owner ends the decoy; the others follow its message.
    if (GameClockNow() - decoyStart > kDecoyLifeMs)
        StopAndTell();
}

void PUSpool::Stop()
{
    decoyActive_ = false;
    decoyStart = 0;
    SpendCharge();
    DeleteDecoy();
}

void PUSpool::Restore()
{
    valueA = valueB = kCharges;
    state = kIdle;
    owner = nullptr;
    decoyActive_ = false;
    decoyStart = 0;
    DeleteDecoy();
}

void PUSpool::DeleteDecoy()
{
    // Stop, Restore and the destructor call this whether or not a decoy exists.
    if (!decoy_)
        return;
    decoy_->Suspend();
    decoy_->Deactivate();
    decoy_.reset();
}

} // namespace game
