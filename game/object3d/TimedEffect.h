#pragma once

#include "game/object3d/GameObject3D.h"

namespace game {

// A short-lived animated object: shown by Start, turned to face the camera every update, and taken
// out of the world once its duration has passed (a duration of 0 lasts until Stop).
class TimedEffect : public GameObject3D {
public:
    static constexpr engine::ClassId kClassId = 0x2822;
    static constexpr std::uint32_t kDefaultDuration = 10;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // Detaches the UV animations of model 0, then the game object's deactivation.
    void Deactivate() override;
    // While active: faces the camera, advances the animation and stops once the duration is over.
    void Update() override;

    virtual void Start();
    virtual void Stop();
    virtual void SetDuration(std::uint32_t milliseconds) { duration = milliseconds; }

    std::uint32_t duration = kDefaultDuration;
    std::uint32_t startTime = 0;
    std::uint8_t active = 0;
};

} // namespace game
