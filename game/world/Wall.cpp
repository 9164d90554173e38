/*
 * Creates wall pieces by kind, dresses them in theme textures and runs them frame by frame.
 * CreateWallA and CreateWallB only set a piece up; Activate then clones WallTemplate, so the
 * template has to exist before the pieces are activated if they are to share its models. Update is
 * where earlier requests take effect: StartSliding sets a state that SlideStep acts on,
 * StartSnippet sets a name that FinishBreak checks later, and the portal start time decides when a
 * timed loop ends.
 */
#include "game/world/Wall.h"

#include "engine/app/ApplicationState.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/model/BRep.h"
#include "engine/model/Model.h"
#include "engine/render/Material.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundMgr.h"
#include "game/files/WallKinds.h"
#include "game/object3d/GameClock.h"
#include "game/world/CurrentTheme.h"
#include "platform/text/AsciiCase.h"

#include <cmath>
#include <functional>

namespace game {

Wall* WallTemplate = nullptr;
bool WallStartSoundPlayed = false;

namespace {

// The reset function clears the pointer after deleting the template, so that a later Activate
// cannot clone a deleted object.
[[maybe_unused]] const bool kWallGlobalsRegistered
    = engine::globals::Register({ "WallTemplate", "WallStartSoundPlayed" }, [] {
          delete WallTemplate;
          WallTemplate = nullptr;
          WallStartSoundPlayed = false;
      });

constexpr std::uint32_t kPortalNoKey = 0xFFFFFFFF;
constexpr std::uint32_t kPortalStopKey = 0;
constexpr std::uint16_t kPortalOutType2[] = { 74, 75 };
constexpr std::uint16_t kPortalInType2[] = { 136, 137 };

bool IsOneOf(std::int32_t kind, const std::uint16_t (&kinds)[2])
{
    return kind == kinds[0] || kind == kinds[1];
}

// Gives null when the theme has no name for entry n; PutTexture then leaves the material as the
// model has it.
engine::Texture* LoadThemeTexture(std::size_t n)
{
    const std::string name = ThemeTexture(n);
    return name.empty() ? nullptr : engine::TheTextureManager().AddTexture(name.c_str(), 0);
}

// Every material of model 0 with that name (each piece has copies of its own).
void ForNamedMaterials(engine::Object3D& object, const char* name, const std::function<void(engine::Material&)>& each)
{
    engine::Model* model = object.GetModel(0);
    if (!model)
        return;
    for (std::size_t p = 0; p < model->PartCount(); ++p) {
        engine::BRep& part = *model->Part(p);
        for (std::uint32_t g = 0; g < part.GetGroupCount(); ++g)
            if (engine::Material* material = part.GetMaterial(g);
                material && platform::EqualsIgnoreCase(material->GetName(), name))
                each(*material);
    }
}

void PutTexture(engine::Object3D& object, const char* material, engine::Texture* texture)
{
    if (texture)
        ForNamedMaterials(object, material, [texture](engine::Material& m) { m.AttachTexture(texture); });
}

} // namespace

Wall::Wall()
{
    SetName("Wall");
    // A fresh piece has no distance left to slide.
    targetPosition = position;
    WallStartSoundPlayed = false;
}

bool Wall::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || GameObject3D::IsKindOf(id);
}

engine::ClassId Wall::GetClassId() const
{
    return kClassId;
}

void Wall::Activate()
{
    const std::optional<WallKindInfo> info = FindWallKind(static_cast<std::uint16_t>(kind));
    // A kind that is not in the table returns before anything is loaded, so the piece stays
    // inactive.
    if (!info)
        return;
    // A first entry of 0 means no range. Otherwise both ends count, so 4 to 6 loads three
    // textures. The results are dropped here, as the call only serves to add them to the texture
    // manager.
    if (info->firstLoaded != 0)
        for (std::size_t n = info->firstLoaded; n <= info->lastLoaded; ++n)
            LoadThemeTexture(n);
    engine::Texture* shader2 = LoadThemeTexture(info->shader2Texture);
    engine::Texture* shader3 = LoadThemeTexture(info->shader3Texture);
    // The template must not clone itself, and without a template the piece goes through the full
    // base activation.
    if (WallTemplate && WallTemplate != this)
        ActivateAsCloneOf(*WallTemplate);
    else
        GameObject3D::Activate();
    // The textures go on after activation, because the materials that receive them belong to the
    // model it provides.
    PutTexture(*this, kShader2, shader2);
    PutTexture(*this, kShader3, shader3);
    if (info->loopingAnimation) {
        if (kind & kPortalInBit)
            StartPortalInAnimation();
        else
            StartPortalOutAnimation();
        // Starting the loop stamped the time. Clearing it keeps Update from stopping this
        // animation after kPortalAnimationMs, so it goes on looping.
        portalAnimationStart = 0;
    }
}

// Gives 0 for a piece that is not a portal-in, whatever portalId holds.
std::uint8_t Wall::GetPortalInId() const
{
    return (kind & kPortalInBit) ? portalId : 0;
}

std::uint8_t Wall::GetPortalOutId() const
{
    return (kind & kPortalOutBit) ? portalId : 0;
}

void Wall::StartPortalAnimation()
{
    if (IsOneOf(kind, kPortalOutType2))
        StartPortalOutAnimation();
    else if (IsOneOf(kind, kPortalInType2))
        StartPortalInAnimation();
}

void Wall::StartPortalInAnimation()
{
    StartPortalLoop(kPortalInAnimation, kPortalInRate);
}

void Wall::StartPortalOutAnimation()
{
    StartPortalLoop(kPortalOutAnimation, kPortalOutRate);
}

// Makes the controller on first use and reuses it afterwards, so the animation name and rate count
// only in the call that creates it. The time is stamped before the early returns, so a timed start
// on a piece without a model or a matching material still ends through StopPortalAnimation.
void Wall::StartPortalLoop(const char* animation, float rate)
{
    portalAnimationStart = GameClockNow();
    if (!GetModel(0))
        return;
    if (!uvController) {
        engine::Material* owner = nullptr;
        // Several parts can hold a material of this name; the first one found becomes the owner.
        ForNamedMaterials(*this, kShader3, [&owner](engine::Material& m) {
            if (!owner)
                owner = &m;
        });
        if (!owner)
            return;
        uvController = engine::TheAnimUVControllerLibrary().Add(animation, owner);
        uvController->anim = engine::TheAnimUVLibrary().Add(animation);
        uvController->owner = owner;
        uvController->SetKeyColor(kPortalNoKey);
        uvController->SetFrameRate(rate);
    }
    uvController->PlayLoop();
    SetAnimUVController(0, 0, uvController);
}

void Wall::StopPortalAnimation()
{
    // Cleared before the model test, so that Update asks for the stop once even when there is no
    // model.
    portalAnimationStart = 0;
    if (!GetModel(0))
        return;
    ClearAnimUVController(0, 0);
    if (engine::Texture* texture = LoadThemeTexture(kStoppedPortalTexture))
        SetTexture(0, kAllParts, texture);
    SetKeyColor(0, kAllParts, kPortalStopKey);
}

void Wall::StartSnippet(const char* name)
{
    MarkChanged();
    PlaySnippet(name);
    SetAnimationName(name);
}

void Wall::SlideStep()
{
    if (slideState != kSliding)
        return;
    bool arrived = true;
    // Every axis must be within one step of its target. Going from 0 to 10 at 2.5, the gaps are
    // 10, 7.5, 5 and 2.5, so the fourth call arrives. An axis with zero velocity must already
    // equal its target, or the piece would never arrive.
    for (std::size_t i = 0; i < 3; ++i)
        arrived = arrived && std::fabs(targetPosition[i] - position[i]) <= std::fabs(velocity[i]);
    if (arrived) {
        velocity = {};
        slideState = kAtRest;
        SetPosition(targetPosition[0], targetPosition[1], targetPosition[2]);
        return;
    }
    SetPosition(position[0] + velocity[0], position[1] + velocity[1], position[2] + velocity[2]);
}

void Wall::Update()
{
    SlideStep();
    AdvanceAnimation();
    // The flag is shared by all pieces, so several walls with a snippet event in the same frame
    // give one sound.
    if (engine::ApplicationState != engine::kStateRunning && snippetEvent && !WallStartSoundPlayed) {
        WallStartSoundPlayed = true;
        engine::SoundManager().PlayFile("Wall", kStartSound, 0, true, true);
    }
    // A start time of 0 means that no timed animation runs. One started at 5000 still plays at
    // 7000 and stops in the first update after that.
    if ((kind & (kPortalInBit | kPortalOutBit)) && portalAnimationStart != 0
        && GameClockNow() - portalAnimationStart > kPortalAnimationMs)
        StopPortalAnimation();
}

namespace {

// After the piece's own update: a BREAK snippet that ended leaves the piece broken.
void FinishBreak(Wall& wall, bool& broken)
{
    if (wall.snippetEvent && platform::EqualsIgnoreCase(wall.animationName.data(), "BREAK")) {
        // The new name keeps this branch from matching again on the next update.
        wall.SetAnimationName("IDLE");
        broken = true;
    }
}

} // namespace

// The test climbs the class chain: 0x2811 matches here, 0x2810 in Wall, and other ids are left to
// GameObject3D.
bool WallA::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Wall::IsKindOf(id);
}

engine::ClassId WallA::GetClassId() const
{
    return kClassId;
}

void WallA::Update()
{
    Wall::Update();
    FinishBreak(*this, broken_);
}

bool WallB::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Wall::IsKindOf(id);
}

engine::ClassId WallB::GetClassId() const
{
    return kClassId;
}

void WallB::Update()
{
    Wall::Update();
    FinishBreak(*this, broken_);
}

void CreateWallTemplate()
{
    // An earlier template is deleted first, so repeated calls do not leak one.
    DeleteWallTemplate();
    WallTemplate = new Wall;
    WallTemplate->SetFileName(Wall::kModelFile);
    WallTemplate->SetName(Wall::kTemplateName);
    WallTemplate->SetDescription(engine::ArtFolder.c_str());
    WallTemplate->kind = kFixedWall;
    // The qualified call goes past Wall::Activate, so the template gets its model without a kind's
    // theme textures or a portal loop.
    WallTemplate->GameObject3D::Activate();
    WallTemplate->Reset();
}

// Does nothing harmful without a template, since deleting null is allowed. Clearing the pointer
// sends later activations down the path without cloning.
void DeleteWallTemplate()
{
    delete WallTemplate;
    WallTemplate = nullptr;
}

namespace {

// The piece comes back set up but not activated; the caller still has to place and activate it.
// The grid flag picks which of the kind's two headings it is turned to.
template <class Piece> std::unique_ptr<Piece> CreatePiece(std::uint16_t kind, bool gridA)
{
    const std::optional<WallKindInfo> info = FindWallKind(kind);
    if (!info)
        return nullptr;
    auto piece = std::make_unique<Piece>();
    piece->SetFileName(Wall::kModelFile);
    piece->SetDescription(engine::ArtFolder.c_str());
    piece->kind = kind;
    piece->SetAngles(gridA ? info->headingA : info->headingB, 0, 0);
    return piece;
}

} // namespace

std::unique_ptr<WallA> CreateWallA(std::uint16_t kind)
{
    return CreatePiece<WallA>(kind, true);
}

std::unique_ptr<WallB> CreateWallB(std::uint16_t kind)
{
    return CreatePiece<WallB>(kind, false);
}

} // namespace game
