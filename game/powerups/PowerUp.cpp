/*
 * Holds the behaviour that the power-up kinds share: cloning the template's model, facing the
 * camera, changing hands, timing and stopping. Activate copies the template, so CreateTemplate has
 * to run before the power-ups that are to share its model. The state decides what an update does,
 * while values A and B carry time or charges depending on the kind. In a network game a stop
 * begins on the machine that steers the owner and is then sent to the others.
 */
#include "game/powerups/PowerUp.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/Input.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/render/Camera.h"
#include "game/actors/Character.h"
#include "game/maze/GameSession.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/object3d/GameClock.h"

#include <memory>

namespace game {
namespace {

// Facing the camera is the camera's own heading turned half a turn.
constexpr std::uint8_t kHalfTurn = 128;

std::unique_ptr<PowerUp> powerUpTemplate;
[[maybe_unused]] const bool kPowerUpTemplateRegistered
    = engine::globals::Register({ "powerUpTemplate" }, [] { powerUpTemplate.reset(); });

} // namespace

PowerUp::PowerUp(const PowerUpKind* kind)
    : kind_(kind)
{
    link = nullptr;
    // The parameter hides the inherited member of the same name, hence the explicit this. The
    // template has no kind and keeps the inherited code.
    if (kind_)
        this->kind = kind_->kindCode;
}

bool PowerUp::IsKindOf(std::uint32_t id) const
{
    // Without a kind only the base class ids match, which is the case for the template.
    return (kind_ && id == kind_->classId) || CharacterPowerUp::IsKindOf(id);
}

engine::ClassId PowerUp::GetClassId() const
{
    return kind_ ? kind_->classId : CharacterPowerUp::kClassId;
}

void PowerUp::Activate()
{
    // The template is already stored when it activates itself, so the second test keeps it from
    // cloning itself and sends it to the loading branch.
    if (powerUpTemplate && powerUpTemplate.get() != this)
        ActivateAsCloneOf(*powerUpTemplate);
    else
        GameObject3D::Activate();
    // The template has no kind and so gets no animation; each kind sets its own animation and rate
    // on the material.
    if (kind_ && GetModel(0)) {
        if (engine::Material* material = GetMaterial(0, kUvMaterial)) {
            engine::AnimUVController* controller
                = engine::TheAnimUVControllerLibrary().Add(kind_->uvAnimation, material);
            controller->anim = engine::TheAnimUVLibrary().Add(kind_->uvAnimation);
            controller->owner = material;
            controller->SetFrameRate(kind_->uvRate);
            controller->PlayLoop();
            SetAnimUVController(0, 0, controller);
        }
    }
    MarkChanged();
    state = kIdle;
}

void PowerUp::ResetPowerUp()
{
    Reset();
    if (GetAnim())
        PlaySnippet(kIdleSnippet);
    MarkChanged();
}

void PowerUp::FaceCamera(bool keepSecondAngle)
{
    if (const engine::Camera* camera = engine::CurrentCamera) {
        // The sum wraps as a byte, so camera angle 200 gives 72.
        const auto second = keepSecondAngle ? angles[1] : static_cast<std::uint8_t>(camera->angles[1] + kHalfTurn);
        SetAngles(static_cast<std::uint8_t>(camera->GetHeadingByte() + kHalfTurn), second, angles[2]);
    }
}

void PowerUp::Update()
{
    if (state == kLying)
        FaceCamera(false);
    else if (state == kInUse && GameClockNow() - valueA < valueB)
        Tick();
}

void PowerUp::UpdateTimed()
{
    // Here the end is decided by the virtual IsOver, not by the clock as in Update, and the second
    // angle is kept.
    if (state == kLying)
        FaceCamera(true);
    else if (state == kInUse && !IsOver())
        Tick();
}

void PowerUp::UpdateLying()
{
    if (state == kLying)
        FaceCamera(true);
}

void PowerUp::PickUp(Character& character)
{
    RemoveFromWorld();
    state = kIdle;
    owner = &character;
}

void PowerUp::PickUpAndUse(Character& character)
{
    RemoveFromWorld();
    // The owner is set before Use because a kind's own Use may need it.
    owner = &character;
    Use();
}

bool PowerUp::Release()
{
    owner = nullptr;
    state = kLying;
    return true;
}

bool PowerUp::Use()
{
    // A default duration of 15 ms, counted from now; kinds with charges must override this, since
    // it overwrites both values.
    valueB = 15;
    valueA = GameClockNow();
    state = kInUse;
    return true;
}

void PowerUp::Restore()
{
    valueB = 15;
    valueA = 0;
    state = kIdle;
    owner = nullptr;
}

void PowerUp::Merge(CharacterPowerUp& other)
{
    // The cast accepts any PowerUp, so matching the kinds is up to the caller. With 2 and 3
    // charges left the sum is 5, which may exceed value A.
    if (auto* same = dynamic_cast<PowerUp*>(&other))
        valueB += same->valueB;
}

bool PowerUp::OwnedHere() const
{
    // Outside a network game this is true even without an owner, so callers that use the owner
    // must test it separately.
    return !NetworkedGame || (owner && owner->GetClassId() == Character::kPlayerClass);
}

bool PowerUp::UseButtonDown() const
{
    if (!owner)
        return false;
    return owner->input ? owner->input->IsDown(Character::kUseButton) : owner->buttons[Character::kUseButton] != 0;
}

void PowerUp::TickStop()
{
    // With value B at 0 nothing is stopped and no message is sent.
    if (valueB > 0)
        StopAndTell();
}

void PowerUp::StopAndTell()
{
    if (!OwnedHere())
        return;
    // Stop is virtual, so the kind's own ending runs here first, before the others are told.
    Stop();
    if (NetworkedGame) {
        TheGamePacket.BuildPowerUpStop();
        TheGamePacket.SendToAll(true);
    }
}

void PowerUp::TakeIntoHands(Character& character, const char* item)
{
    // Unlike PickUp this leaves the state as it was, so a power-up that was lying keeps that state
    // in the hands.
    RemoveFromWorld();
    owner = &character;
    character.ShowEffect(item);
}

void PowerUp::PutOutOfHands(const char* item)
{
    if (owner)
        owner->HideEffect(item);
}

void PowerUp::CreateTemplate()
{
    // The pointer is stored before Activate, which compares against it to see that this object is
    // the template.
    powerUpTemplate = std::make_unique<PowerUp>();
    powerUpTemplate->SetName(kTemplateName);
    powerUpTemplate->SetFileName(kTemplateModel);
    powerUpTemplate->SetDescription(engine::ArtFolder.c_str());
    powerUpTemplate->Activate();
    powerUpTemplate->ResetPowerUp();
    powerUpTemplate->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

void PowerUp::DeleteTemplate()
{
    powerUpTemplate.reset();
}

PowerUp* PowerUp::Template()
{
    // Ownership stays here, and the pointer is dead after DeleteTemplate.
    return powerUpTemplate.get();
}

} // namespace game
