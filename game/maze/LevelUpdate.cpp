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

constexpr double kSpinStep = 15.0 * std::numbers::pi / 180.0;
constexpr std::uint32_t kShotCount = 5;
// The shot that each bit of playFlags allows, shot 4 never.
constexpr std::uint8_t kShotBits[] = { Maze::kShot0, Maze::kShot1, Maze::kShot2, Maze::kShot3, 0 };

} // namespace

void Maze::Update()
{
    if (HasError())
        return;
    AimLights();
    UpdateRailGlow();
    Pieces().UpdateCells();
    if (MazeRunning)
        UpdateCharacters();
    UpdateEffects();
    if (cast_)
        cast_->UpdateCheese();
    UpdateMarker();
    HandleKeys();
}

void Maze::UpdateEffects()
{
    for (auto it = effects.begin(); it != effects.end();) {
        (*it)->Update();
        it = (*it)->active ? it + 1 : effects.erase(it);
    }
}

void Maze::UpdateRailGlow()
{
    if (!rail)
        return;
    if (railPulseFrame < kRailPulseFrames) {
        for (float& channel : railGlow)
            channel = std::clamp(channel + railPulseStep, 0.0f, 1.0f);
        if (rail->GetModel(0))
            rail->SetEmissive(0, 0, railGlow[0], railGlow[1], railGlow[2]);
        ++railPulseFrame;
    } else {
        railPulseStep = -railPulseStep;
        railPulseFrame = 0;
    }
    rail->Update();
}

void Maze::UpdateCharacters()
{
    if (!cast_)
        return;
    ForEachCharacter([this](std::uint32_t i, SlotCharacter& character) {
        cast_->UpdateCharacter(character, engine::CurrentTime);
        cast_->SetFrameTime(character, engine::CurrentTime);
        if (cast_->GetCheeseState() != CheeseState::None)
            UpdateCheeseHolder(i, character);
    });
}

void Maze::UpdateCheeseHolder(std::size_t slot, SlotCharacter& character)
{
    const CheeseState state = cast_->GetCheeseState();
    if (state == CheeseState::Carried && cast_->GetCheeseCarrier() == &character) {
        const std::uint32_t held = cast_->GetFrameTime(character) - cast_->GetCheeseStart(character);
        if (held > 1000) {
            const std::uint32_t seconds = held / 1000;
            if ((playFlags & kMazeOver) == 0)
                slots[slot].cheeseTime += seconds;
            cast_->SetCheeseStart(character, cast_->GetCheeseStart(character) + seconds * 1000);
            if (rail)
                FadeRailToLeader();
        }
    } else if (state == CheeseState::Lying) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        cast_->GetCheeseCell(column, row);
        if (column == character.GetColumn() && row == character.GetRow()) {
            if (goalFlags & kNetworkModes) {
                cast_->ClaimCheese(character);
            } else {
                cast_->GiveCheese(character);
                cast_->SetCheeseStart(character, cast_->GetFrameTime(character));
                cast_->Say(character, GoalVoice::Cheese);
            }
        }
    }
}

void Maze::UpdateMarker()
{
    if (!marker)
        return;
    if (marker->active) {
        if (SlotCharacter* local = CharacterOf(localSlot); local && cast_) {
            float x = 0.0f;
            float y = 0.0f;
            cast_->GetPosition(*local, x, y);
            marker->SetPosition(x, y, marker->position[2]);
        }
        marker->Update();
        marker->AdvanceAnimation();
    } else if (markerStarted_) {
        marker.reset();
    } else {
        marker->SetDuration(kMarkerLifeMs);
        marker->Start();
        markerStarted_ = true;
    }
}

void Maze::HandleKeys()
{
    // The local player's virtual joystick chooses the camera shot and turns the camera.
    engine::VJoystick* const virtualJoystick = GameVJoystick;
    if (engine::ApplicationState != engine::kStateRunning || !virtualJoystick || !cast_)
        return;
    if (virtualJoystick->WasPressed(kShotButton)) {
        const std::uint32_t current = cast_->GetCameraShot();
        std::uint32_t shot = (current + 1) % kShotCount;
        while (shot != current && (kShotBits[shot] & playFlags) == 0)
            shot = (shot + 1) % kShotCount;
        if (shot == current && (kShotBits[shot] & playFlags) == 0) {
            playFlags |= kShot0 | kShot1 | kShot2;
            shot = 0;
        }
        cast_->SetCameraShot(shot);
        engine::SoundManager().PlaySound(kCameraSound, 0, true, true);
    }
    const SlotCharacter* local = CharacterOf(localSlot);
    const bool cursed = local && (cast_->GetFlags(*local) & kCameraCursedFlag);
    if (!cursed && (playFlags & kCameraKeys)) {
        if (!spinActive) {
            if (virtualJoystick->IsDown(kTurnRightButton)) {
                spinActive = 1;
                spinStep = kSpinStep;
                spinCount = 0;
            } else if (virtualJoystick->IsDown(kTurnLeftButton)) {
                spinActive = 1;
                spinStep = -kSpinStep;
                spinCount = 0;
            }
        }
        if (spinActive) {
            cast_->SetCameraHeading(cast_->GetCameraHeading() + spinStep);
            if (++spinCount >= kSpinSteps)
                spinActive = 0;
        }
    }
    if (engine::TheKeyboard) {
        const bool lower = engine::TheKeyboard->WasPressed(platform::dik::kF8);
        const bool raise = engine::TheKeyboard->WasPressed(platform::dik::kF9);
        if (lower)
            AmbientLevel = std::max(AmbientLevel - kAmbientStep, 0);
        if (raise)
            AmbientLevel = std::min(AmbientLevel + kAmbientStep, kAmbientMax);
        if (lower || raise) {
            const auto level = static_cast<std::uint32_t>(AmbientLevel);
            if (platform::Device3D* device = engine::TheDevice())
                device->SetLightState(platform::LightState::Ambient, level * 0x01010101u);
        }
    }
}

} // namespace game
