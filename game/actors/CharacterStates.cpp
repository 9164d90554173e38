// The action states of a character that do not move it by themselves: standing, jumping,
// leaping, breaking, building, falling, skidding, waiting and turning.
#include "engine/core/Random.h"
#include "game/actors/Character.h"
#include "game/actors/VoiceLines.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/world/Tile.h"

#include <cstdlib>

namespace game {

namespace {

// A heading within this many byte units of the held direction starts running at once.
constexpr int kRunTolerance = 16;
// Break_wall and Build_wall play this many times before their "_out" snippet.
constexpr std::uint32_t kWallLoops = 4;
constexpr float kFallDecay = 0.6f;
constexpr float kIdleDecay = 0.6f;

} // namespace

// A started action ends the update once the speed has decayed. Otherwise the held direction is
// looked at first, and the next idle snippet is picked only when the current one has ended.
void Character::IdleState()
{
    if (motion.speed > 0.0f)
        motion.speed *= kIdleDecay;
    if (action.started)
        return;
    std::uint8_t wanted = 0;
    if (GetDirectionAngle(wanted)) {
        // The byte casts wrap the difference into -128 to 127, so headings on both sides of zero
        // count as close: 250 against 4 gives 246, read as -10, and the character runs.
        const int difference = static_cast<std::int8_t>(static_cast<std::uint8_t>(Heading() - wanted));
        if (std::abs(difference) < kRunTolerance) {
            SetAnimation("RUN", State::Move, false);
            return;
        }
        // Too far off to run yet: the character turns on the spot, and with the same direction
        // still held a later update finds no difference and starts the run.
        SetHeading(wanted);
    }
    if (!SnippetEnded())
        return;
    if (!SnippetIs("IDLE")) {
        SetAnimation("IDLE", State::Idle, false);
        return;
    }
    // Rolls 0 to 3 repeat IDLE, 4 and 5 pick a variant. A decoy that rolls 4 or 5 sets nothing, so
    // its snippet stays ended and a later update rolls again.
    const std::uint32_t roll = engine::NextRandom() % 6;
    const bool decoy = (kindFlags & kDecoy) != 0;
    if (roll == 4 && !decoy)
        SetAnimation("IDLE3", State::Idle, false);
    else if (roll == 5 && !decoy)
        SetAnimation("IDLE2", State::Idle, false);
    else if (roll < 4)
        SetAnimation("IDLE", State::Idle, false);
}

void Character::PickUpAtCrossings(float first, float last)
{
    if (IsRemote() || controller == kNoController)
        return;
    // Both bounds are included, so 3 to 6 tests four marks. The return after the first hit keeps
    // an update that passes several marks to one grab.
    for (float ticks = first; ticks <= last; ticks += 1.0f)
        if (Crossed(ticks)) {
            GrabPowerUp(nullptr, -1);
            return;
        }
}

void Character::JumpState()
{
    if (action.entered) {
        action.ticks = 0.0f;
        PlayKey(IsKluft() ? "KJUMP" : "ZJUMP");
    }
    PickUpAtCrossings(3.0f, 6.0f);
    if (Crossed(10.0f)) {
        PlayKey("KSTEPL");
        PlayKey("KSTEPR");
    }
    if (SnippetEnded())
        SetAnimation("IDLE", State::Idle, false);
}

// Like JumpState, but a computer player gets its five pick-up marks two ticks earlier than others,
// and the end goes through SlipOrStand so that a slippery landing tile takes effect.
void Character::LeapState()
{
    if (action.entered) {
        action.ticks = 0.0f;
        PlayKey("KJUMP");
    }
    if (IsKindOf(kComputerPlayerClass))
        PickUpAtCrossings(3.0f, 7.0f);
    else
        PickUpAtCrossings(5.0f, 9.0f);
    if (Crossed(13.0f)) {
        PlayKey("KSTEPL");
        PlayKey("KSTEPR");
    }
    if (!SnippetEnded())
        return;
    SlipOrStand();
}

void Character::SlipOrStand()
{
    if (OnTile(Tile::kSlippery)) {
        motion.slipCount = 2;
        motion.fallAfterSlip = 1;
        SetAnimation("Slip", State::Slip, true);
    } else {
        SetAnimation("IDLE", State::Idle, false);
    }
}

// Takes a wall action from its opening to its loop to its ending, one step for each snippet that
// has ended. True means another snippet was started; false means neither the opening nor the loop
// was current, so the caller finishes the action.
bool Character::LoopWallSnippet(std::string_view first, std::string_view loop, std::string_view out, State which)
{
    if (SnippetIs(first)) {
        SetAnimation(loop, which, false);
        action.stamp = 0;
        return true;
    }
    if (SnippetIs(loop)) {
        // Counts the finished loops: 1 to 4 start the loop again, the fifth starts the ending
        // snippet.
        ++action.stamp;
        SetAnimation(action.stamp > kWallLoops ? out : loop, which, false);
        return true;
    }
    return false;
}

void Character::FinishCarriedUse()
{
    // In a network game each machine stops its own player's item and tells the others.
    if (!NetworkedGame) {
        StopCarried();
        return;
    }
    if (!IsKindOf(kPlayerClass))
        return;
    StopCarried();
    TheGamePacket.BuildPowerUpStop();
    TheGamePacket.SendToAll(true);
}

void Character::BreakState()
{
    if (action.entered && SnippetIs("Break_wall")) {
        PlayKey("BREAK");
        Say(voice::kBreakStarts);
    }
    if (!SnippetEnded())
        return;
    if (LoopWallSnippet("Break", "Break_wall", "Break_wall_out", State::Break))
        return;
    SetAnimation("Idle", State::Idle, false);
    FinishCarriedUse();
}

void Character::BuildState()
{
    if (action.entered && SnippetIs("Build"))
        PlayKey("BUILD");
    if (!SnippetEnded())
        return;
    if (LoopWallSnippet("Build", "Build_wall", "Build_wall_out", State::Build))
        return;
    FinishCarriedUse();
    PlayWav(kWallDoneSound);
    SetAnimation("Idle", State::Idle, false);
}

void Character::FallState()
{
    if (action.entered) {
        PlayWav(IsKluft() ? "KlufBnce.wav" : "ZorbBnce.wav");
        if (engine::NextRandom() & 1)
            Say(voice::kFalling);
    }
    motion.speed *= kFallDecay;
    if (!SnippetEnded())
        return;
    motion.fallAfterSlip = 0;
    Say(voice::kOuch);
    motion.speed = 0.0f;
    // Cleared after both lines of the fall, so that a line guarded by this bit can be said in the
    // next one.
    voices.saidBits &= ~voice::kFallBit;
    SetAnimation("IDLE", State::Idle, false);
}

void Character::SkidState()
{
    if (action.entered)
        PlayKey("SKID");
    motion.speed *= motion.skidDecay;
    if (!SnippetEnded())
        return;
    motion.speed = 0.0f;
    SlipOrStand();
}

void Character::WaitState()
{
    if (SnippetEnded())
        SetAnimation("IDLE", State::Idle, false);
}

void Character::PowerUpState()
{
    WaitState();
}

void Character::TurnState()
{
    if (action.entered)
        PlayKey("KJUMP");
    SetHeading(static_cast<std::uint8_t>(Heading() + action.turnDifference / 16));
    if (SnippetEnded()) {
        // The steps of a sixteenth need not add up to the whole turn, so the end sets the exact
        // target.
        SetHeading(action.turnTarget);
        SetAnimation("IDLE", State::Idle, false);
    }
}

} // namespace game
