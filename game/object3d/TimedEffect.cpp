/*
 * Runs an animated object that turns towards the camera while it is active. Start puts it in the
 * world and notes the clock, Update measures from that time, and Stop takes it out again.
 */
#include "game/object3d/TimedEffect.h"

#include "engine/render/Camera.h"
#include "game/object3d/GameClock.h"

namespace game {
namespace {

// Facing the camera is the camera's own heading turned half a turn.
constexpr std::uint8_t kFacingTurn = 128;

} // namespace

bool TimedEffect::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || GameObject3D::IsKindOf(id);
}

engine::ClassId TimedEffect::GetClassId() const
{
    return kClassId;
}

void TimedEffect::Deactivate()
{
    if (GetModel(0))
        ClearAnimUVController(0, kAllParts);
    GameObject3D::Deactivate();
}

void TimedEffect::Start()
{
    AddToWorld();
    active = 1;
    startTime = GameClockNow();
}

void TimedEffect::Stop()
{
    RemoveFromWorld();
    active = 0;
    startTime = 0;
}

void TimedEffect::Update()
{
    if (!active)
        return;
    if (const engine::Camera* camera = engine::CurrentCamera) {
        // The sum wraps as a byte: heading 200 plus 128 is 328, stored as 72.
        SetAngles(static_cast<std::uint8_t>(camera->GetHeadingByte() + kFacingTurn),
            static_cast<std::uint8_t>(camera->angles[1] + kFacingTurn), angles[2]);
    }
    AdvanceAnimation();
    // The comparison is strict, so a duration of 10 stops only at 11 ms or more.
    if (duration != 0 && GameClockNow() - startTime > duration)
        Stop();
}

} // namespace game
