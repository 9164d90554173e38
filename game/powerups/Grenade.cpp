/*
 * Throws a grenade from its carrier and claims tiles where it comes down. PUGrenade owns one
 * Grenade and moves through three stages: Use notes the time, Throw waits for the release and
 * launches, and Fly steps the grenade until its height is 0. The state and the in-flight flag
 * select the stage in each update. The charge is spent at landing, not at the throw, and the
 * flight sound is shared by all grenades.
 */
#include "game/powerups/Grenade.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "game/actors/Character.h"
#include "game/maze/GameSession.h"
#include "game/object3d/GameClock.h"
#include "game/world/CellGrid.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace game {

// Null until a grenade power-up is activated, so each use tests it first.
engine::SoundInstance* GrenadeFlySound = nullptr;

namespace {

[[maybe_unused]] const bool kGrenadeFlySoundRegistered
    = engine::globals::RegisterValue("GrenadeFlySound", GrenadeFlySound);

// Horizontal distance per update for each second counted, despite the frame time not being used.
constexpr float kSpeedPerSecond = 0.25f;
// The heading octant's direction, x along the rows and y along the columns.
constexpr float kOctantCos[8] = { 1.0f, 0.7071f, 0.0f, -0.7071f, -1.0f, -0.7071f, 0.0f, 0.7071f };
constexpr float kOctantSin[8] = { 0.0f, 0.7071f, 1.0f, 0.7071f, 0.0f, -0.7071f, -1.0f, -0.7071f };

// Keeps a throw's horizontal speed u from position p inside a maze of width w.
float KeepInside(float u, float p, float w)
{
    // With p 180 and w 20 the position term is 4.5 and the limit 5, so a speed of 1 is cut to
    // 0.25. The lower check then works on that result.
    if (u != 0.0f && p / 40.0f + u > w / 4.0f)
        u = w / 4.0f - p / 40.0f - 0.25f;
    if (p / 40.0f + u < 0.0f)
        u = 0.25f - p / 40.0f;
    return u;
}

} // namespace

Grenade::Grenade()
{
    SetName(kName);
    SetFileName(kModel);
    SetDescription(engine::ArtFolder.c_str());
    kind = kKind;
}

void Grenade::Update()
{
    if (GetAnim())
        AdvanceAnimation();
    // A height of 0 or less means at rest, so a grenade moves only once it has been lifted above
    // the ground.
    if (position[2] <= 0.0f)
        return;
    SetPosition(position[0] + velocity[0], position[1] + velocity[1], position[2] + velocity[2]);
    if (position[2] > 0.0f) {
        // Gravity acts after the move. From height 15 with a lift of 4 the heights run 19, 22.5,
        // 25.5, and the ground is reached on the 20th update.
        velocity[2] -= kGravity;
    } else {
        // The height is set to exactly 0 because PUGrenade::Fly compares against 0 to detect the
        // landing.
        SetPosition(position[0], position[1], 0.0f);
        velocity = {};
    }
}

PUGrenade::PUGrenade()
    : ChargePowerUp(FindPowerUpKind(kGrenadeClass), kCharges, "TILEGRENADE")
{
    // Made at construction so that the other methods can use the grenade without a null test.
    MakeGrenade();
}

PUGrenade::~PUGrenade()
{
    grenade_->RemoveFromWorld();
    grenade_->Suspend();
}

void PUGrenade::MakeGrenade()
{
    // The old grenade must leave the world and be suspended before the assignment below destroys
    // it.
    if (grenade_) {
        grenade_->RemoveFromWorld();
        grenade_->Suspend();
    }
    grenade_ = std::make_unique<Grenade>();
}

void PUGrenade::Activate()
{
    ChargePowerUp::Activate();
    grenade_->Activate();
    grenade_->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    grenade_->Reset();
    grenade_->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    grenade_->Update();
    GrenadeFlySound = engine::SoundManager().PlaySound(kFlySound, 1, false, false);
}

bool PUGrenade::Release()
{
    // The landing needs the owner for its claim. The flag is tested first, so a refused release
    // leaves the item in the owner's hands.
    return !inFlight_ && ChargePowerUp::Release();
}

bool PUGrenade::Use()
{
    // The start time stays set after the launch, so it bars a second throw as well as a second
    // press.
    if (valueB == 0 || throwStart != 0 || inFlight_)
        return false;
    state = kInUse;
    throwStart = GameClockNow();
    return true;
}

void PUGrenade::Update()
{
    if (state == kInUse) {
        Throw();
        return;
    }
    Fly();
    if (state == kLying)
        UpdateLying();
}

void PUGrenade::Throw()
{
    if (!owner || UseButtonDown())
        return;
    // Only an owner with an input device is held back until its action plays this snippet.
    if (owner->input && !platform::EqualsIgnoreCase(owner->action.snippet.data(), "Spew_out"))
        return;
    const std::uint32_t seconds = (GameClockNow() - throwStart) / 1000;
    // A shorter press is not dropped: the state stays in use, and the throw follows once a full
    // second has passed.
    if (seconds < 1)
        return;
    state = kIdle;
    grenade_->AddToWorld();
    grenade_->PlaceAtCell(owner->GetColumn(), owner->GetRow());
    grenade_->SetAngles(owner->angles[0], owner->angles[1], owner->angles[2]);
    // The height must be above 0, or Grenade::Update would treat the grenade as landed.
    grenade_->SetPosition(grenade_->position[0], grenade_->position[1], kThrowHeight);
    // A hold of 2 seconds gives 3, so a speed of 0.75 along an axis and a lift of 6. From 3
    // seconds on the lift stays at 8 and only the horizontal speed grows.
    const auto n = static_cast<float>(seconds + 1);
    const std::uint32_t octant = owner->Heading() >> 5;
    const auto width = static_cast<float>(TheCellGrid.Width());
    grenade_->velocity = {
        KeepInside(kSpeedPerSecond * n * kOctantCos[octant], grenade_->position[0], width),
        KeepInside(kSpeedPerSecond * n * kOctantSin[octant], grenade_->position[1], width),
        std::min(2.0f * n, kMaxLift),
    };
    inFlight_ = true;
    if (GrenadeFlySound)
        GrenadeFlySound->Play();
}

void PUGrenade::Fly()
{
    if (!inFlight_)
        return;
    // The update that touches down returns here too, so the landing below is handled one update
    // later.
    if (grenade_->position[2] != 0.0f) {
        grenade_->Update();
        return;
    }
    const std::int64_t row = CellGrid::RowFromX(grenade_->position[0]);
    const std::int64_t column = CellGrid::ColumnFromY(grenade_->position[1]);
    // Only the machine that steers the owner stops the power-up and claims tiles; sound and flash
    // follow regardless.
    if (owner && OwnedHere()) {
        StopAndTell();
        throwStart = 0;
        for (std::int64_t r = row - 1; r <= row + 1; ++r)
            for (std::int64_t c = column - 1; c <= column + 1; ++c)
                if (TheCellGrid.IsCell(c, r))
                    owner->ClaimTile(static_cast<std::uint32_t>(r * TheCellGrid.Width() + c));
    }
    inFlight_ = false;
    if (GrenadeFlySound)
        GrenadeFlySound->FadeOut(kFlyFadeMs, true);
    engine::SoundManager().PlaySound(kHitSound, 0, true, true);
    // A negative cell would turn into a huge number in the unsigned cast, so it is raised to 0
    // first.
    GameSession().SpawnGroundFlash(static_cast<std::uint32_t>(std::max<std::int64_t>(column, 0)),
        static_cast<std::uint32_t>(std::max<std::int64_t>(row, 0)));
    grenade_->RemoveFromWorld();
}

void PUGrenade::Restore()
{
    valueA = valueB = kCharges;
    owner = nullptr;
    throwStart = 0;
    inFlight_ = false;
    MakeGrenade();
}

} // namespace game
