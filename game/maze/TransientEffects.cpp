// The short flashes that portals, zaps and grenades leave on a cell.
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "game/maze/Maze.h"

namespace game {

// What sets one flash apart from another. A height of 0 means that the effect keeps the height
// PlaceAtCell gives it.
struct EffectLook {
    const char* model;
    const char* material;
    const char* animation;
    float height;
};

namespace {

constexpr float kEffectFrameRate = 15.0f;
constexpr EffectLook kPortalFlash { "bb01.x", "bb01_mtl", "Bb_ptl.uva", 0.0f };
constexpr EffectLook kZapFlash { "bb01.x", "bb01_mtl", "Bb_zap.uva", 0.0f };
constexpr EffectLook kGroundFlash { "bb02.x", "bb02_mtl", "Bb_gnd.uva", 1.0f };

} // namespace

// Builds one effect, places it on the cell, starts its timer and hands it to look.effects, which
// owns it from then on.
void Maze::SpawnEffect(std::uint32_t column, std::uint32_t row, const EffectLook& kind)
{
    auto effect = std::make_unique<TimedEffect>();
    effect->SetFileName(kind.model);
    effect->SetDescription(engine::ArtFolder.c_str());
    effect->Activate();
    effect->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    effect->Reset();
    effect->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    // Without a model only the look is skipped: the effect is still placed, timed and added to the
    // list.
    if (effect->GetModel(0)) {
        effect->SetEmissive(0, 0, 1.0f, 1.0f, 1.0f);
        effect->SetKeyColor(0, 0, 0);
        // The animation moves this one material, so a model that lacks it gives a still flash.
        if (engine::Material* material = effect->GetMaterial(0, kind.material)) {
            engine::AnimUVController* controller = engine::TheAnimUVControllerLibrary().Add(kind.animation, material);
            controller->anim = engine::TheAnimUVLibrary().Add(kind.animation);
            controller->owner = material;
            controller->SetFrameRate(kEffectFrameRate);
            controller->PlayOnce();
            effect->SetAnimUVController(0, 0, controller);
        }
    }
    effect->PlaceAtCell(column, row);
    // Only the third coordinate changes, so this has to follow PlaceAtCell, which sets the other
    // two. Of the three looks only kGroundFlash, at 1.0, gets here.
    if (kind.height != 0.0f)
        effect->SetPosition(effect->position[0], effect->position[1], kind.height);
    effect->SetDuration(kEffectLifeMs);
    effect->Start();
    // The move leaves the local pointer empty, so any further setup of the effect belongs above
    // this line.
    look.effects.push_back(std::move(effect));
}

void Maze::SpawnPortalFlash(std::uint32_t column, std::uint32_t row)
{
    SpawnEffect(column, row, kPortalFlash);
}

void Maze::SpawnZapFlash(std::uint32_t column, std::uint32_t row)
{
    SpawnEffect(column, row, kZapFlash);
}

void Maze::SpawnGroundFlash(std::uint32_t column, std::uint32_t row)
{
    SpawnEffect(column, row, kGroundFlash);
}

} // namespace game
