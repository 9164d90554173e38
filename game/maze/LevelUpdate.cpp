// One frame of the running maze: the lights, the rail's glow, the grids, the characters and the
// cheese, the transient effects, the marker over the local player and the camera and light keys.
#include "engine/app/ApplicationState.h"
#include "engine/core/FrameClock.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/input/VJoystick.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/sound/SoundMgr.h"
#include "game/maze/LevelCast.h"
#include "game/maze/Maze.h"
#include "game/settings/GameVJoystick.h"
#include "platform/d3d/Device3D.h"
#include "platform/input/ScanCode.h"

#include <algorithm>
#include <numbers>

namespace game {
namespace {

// 15 degrees in radians; kSpinSteps such steps make one camera turn of 45 degrees.
constexpr double kSpinStep = 15.0 * std::numbers::pi / 180.0;
constexpr std::uint32_t kShotCount = 5;
// The shot that each bit of playFlags allows, shot 4 never.
constexpr std::uint8_t kShotBits[] = { Maze::kShot0, Maze::kShot1, Maze::kShot2, Maze::kShot3, 0 };

} // namespace

// A stopped clock holds back only the characters; the rail, grids, effects, cheese, marker and
// keys go on.
void Maze::Update()
{
    if (HasError())
        return;
    AimLights();
    UpdateRailGlow();
    Pieces().UpdateCells();
    if (clock.Running())
        UpdateCharacters();
    UpdateEffects();
    if (cast_)
        cast_->UpdateCheese();
    UpdateMarker();
    HandleKeys();
}

void Maze::UpdateEffects()
{
    for (auto it = look.effects.begin(); it != look.effects.end();) {
        (*it)->Update();
        // erase returns the element after the deleted one, so no effect is skipped, and an effect
        // that ends in its own update is gone in the same frame.
        it = (*it)->active ? it + 1 : look.effects.erase(it);
    }
}

// The glow climbs for 20 frames, spends one frame turning the step round, then falls for 20. With
// a step of 0.025 a channel moves by 0.5 each way, unless the clamp cuts it short: one starting at
// 0.8 reaches 1.0 after 8 frames, waits there and then falls to 0.5.
void Maze::UpdateRailGlow()
{
    if (!look.rail)
        return;
    if (look.railPulseFrame < kRailPulseFrames) {
        for (float& channel : look.railGlow)
            channel = std::clamp(channel + look.railPulseStep, 0.0f, 1.0f);
        if (look.rail->GetModel(0))
            look.rail->SetEmissive(0, 0, look.railGlow[0], look.railGlow[1], look.railGlow[2]);
        ++look.railPulseFrame;
    } else {
        look.railPulseStep = -look.railPulseStep;
        look.railPulseFrame = 0;
    }
    look.rail->Update();
}

void Maze::UpdateCharacters()
{
    if (!cast_)
        return;
    ForEachCharacter([this](std::uint32_t i, SlotCharacter& character) {
        cast_->UpdateCharacter(character, engine::CurrentTime);
        // The frame time is set before UpdateCheeseHolder, which measures the carrying time with
        // it.
        cast_->SetFrameTime(character, engine::CurrentTime);
        if (cast_->GetCheeseState() != CheeseState::None)
            UpdateCheeseHolder(i, character);
    });
}

void Maze::UpdateCheeseHolder(std::size_t slot, SlotCharacter& character)
{
    // The state is read once, so a character that picks up the cheese in this call earns no time
    // for it until a later one.
    const CheeseState state = cast_->GetCheeseState();
    if (state == CheeseState::Carried && cast_->GetCheeseCarrier() == &character) {
        const std::uint32_t held = cast_->GetFrameTime(character) - cast_->GetCheeseStart(character);
        if (held > 1000) {
            // Only whole seconds are credited and the start moves on by the same amount, which
            // saves the remainder. With 2300 ms held, cheeseTime gains 2, the start advances 2000
            // ms and 300 ms count towards the next second.
            const std::uint32_t seconds = held / 1000;
            // Once the maze is over the start still advances, but the score stands.
            if ((rules.playFlags & kMazeOver) == 0)
                players.slots[slot].cheeseTime += seconds;
            cast_->SetCheeseStart(character, cast_->GetCheeseStart(character) + seconds * 1000);
            if (look.rail)
                FadeRailToLeader();
        }
    } else if (state == CheeseState::Lying) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        cast_->GetCheeseCell(column, row);
        if (column == character.GetColumn() && row == character.GetRow()) {
            // In a network mode the character only claims the cheese here; the handover, start
            // time and voice line belong to the other modes.
            if (rules.goalFlags & kNetworkModes) {
                cast_->ClaimCheese(character);
            } else {
                cast_->GiveCheese(character);
                cast_->SetCheeseStart(character, cast_->GetFrameTime(character));
                cast_->Say(character, GoalVoice::Cheese);
            }
        }
    }
}

// The marker goes through three states: not yet started, active, and over. An inactive marker can
// be either of the outer two, and markerStarted_ tells them apart, so that it is started once and
// then deleted.
void Maze::UpdateMarker()
{
    if (!look.marker)
        return;
    if (look.marker->active) {
        if (SlotCharacter* local = CharacterOf(players.localSlot); local && cast_) {
            float x = 0.0f;
            float y = 0.0f;
            cast_->GetPosition(*local, x, y);
            // The height is kept; only x and y follow the character.
            look.marker->SetPosition(x, y, look.marker->position[2]);
        }
        look.marker->Update();
        look.marker->AdvanceAnimation();
    } else if (markerStarted_) {
        look.marker.reset();
    } else {
        look.marker->SetDuration(kMarkerLifeMs);
        look.marker->Start();
        markerStarted_ = true;
    }
}

void Maze::HandleKeys()
{
    // The local player's virtual joystick chooses the camera shot and turns the camera.
    engine::VJoystick* const virtualJoystick = GameVJoystick;
    // Without a virtual joystick the light keys at the end are skipped too.
    if (engine::ApplicationState != engine::kStateRunning || !virtualJoystick || !cast_)
        return;
    if (virtualJoystick->WasPressed(kShotButton)) {
        // The current shot must be below kShotCount: it indexes kShotBits and also ends the search
        // when no other shot is allowed. With shots 0 to 2 allowed and 2 showing, the search
        // passes 3 and 4 and settles on 0.
        const std::uint32_t current = cast_->GetCameraShot();
        std::uint32_t shot = (current + 1) % kShotCount;
        while (shot != current && (kShotBits[shot] & rules.playFlags) == 0)
            shot = (shot + 1) % kShotCount;
        // Coming back to a shot that is itself forbidden means that no shot is allowed, so the
        // three default ones are switched on.
        if (shot == current && (kShotBits[shot] & rules.playFlags) == 0) {
            rules.playFlags |= kShot0 | kShot1 | kShot2;
            shot = 0;
        }
        cast_->SetCameraShot(shot);
        engine::SoundManager().PlaySound(kCameraSound, 0, true, true);
    }
    const SlotCharacter* local = CharacterOf(players.localSlot);
    const bool cursed = local && (cast_->GetFlags(*local) & kCameraCursedFlag);
    // A curse or a cleared kCameraKeys in mid-turn only pauses the turn, since spinCount is kept
    // and the remaining steps follow later.
    if (!cursed && (rules.playFlags & kCameraKeys)) {
        // Buttons are read only between turns, so each turn completes its steps in one direction.
        // With both held, right wins.
        if (!look.spinActive) {
            if (virtualJoystick->IsDown(kTurnRightButton)) {
                look.spinActive = 1;
                look.spinStep = kSpinStep;
                look.spinCount = 0;
            } else if (virtualJoystick->IsDown(kTurnLeftButton)) {
                look.spinActive = 1;
                look.spinStep = -kSpinStep;
                look.spinCount = 0;
            }
        }
        if (look.spinActive) {
            cast_->SetCameraHeading(cast_->GetCameraHeading() + look.spinStep);
            if (++look.spinCount >= kSpinSteps)
                look.spinActive = 0;
        }
    }
    if (engine::TheKeyboard) {
        const bool lower = engine::TheKeyboard->WasPressed(platform::dik::kF8);
        const bool raise = engine::TheKeyboard->WasPressed(platform::dik::kF9);
        if (lower)
            look.ambientLevel = std::max(look.ambientLevel - kAmbientStep, 0);
        if (raise)
            look.ambientLevel = std::min(look.ambientLevel + kAmbientStep, kAmbientMax);
        if (lower || raise) {
            const auto level = static_cast<std::uint32_t>(look.ambientLevel);
            // The multiplication copies the level into all four bytes of the colour: 50, or 0x32,
            // becomes 0x32323232. The limit of 200 fits in a byte, so nothing carries into the
            // next one.
            if (platform::Device3D* device = engine::TheDevice())
                device->SetLightState(platform::LightState::Ambient, level * 0x01010101u);
        }
    }
}

} // namespace game
