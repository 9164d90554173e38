#pragma once

#include "game/object3d/GameObject3D.h"
#include "game/powerups/ChargePowerUps.h"

#include <array>
#include <memory>

namespace engine {
class SoundInstance;
}

namespace game {

// The thrown grenade: it flies by its velocity, falling half a unit a frame faster each frame,
// until it reaches the ground. Steps are per frame, not scaled by the frame time.
class Grenade : public GameObject3D {
public:
    static constexpr const char* kName = "Grenade";
    static constexpr const char* kModel = "Grenade.x";
    static constexpr std::int32_t kKind = 33;
    static constexpr float kGravity = 0.5f;

    Grenade();
    void Update() override;

    std::array<float, 3> velocity {};
};

// The grenade power-up: its carrier throws a grenade the way it faces, farther the longer the use
// button was held; where it lands it claims the 3 x 3 tiles around for the thrower.
class PUGrenade : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 2;
    static constexpr float kThrowHeight = 15.0f;
    static constexpr float kMaxLift = 8.0f;
    static constexpr const char* kFlySound = "GRENFLY";
    static constexpr const char* kHitSound = "GRENHIT";
    static constexpr std::uint32_t kFlyFadeMs = 100;

    PUGrenade();
    ~PUGrenade() override;

    // The power-up's activation, then the grenade's and the program's one flight sound.
    void Activate() override;
    // Held on to while a grenade flies.
    bool Release() override;
    bool Use() override;
    // In use: the throw; otherwise the flight (and, lying, facing the camera).
    void Update() override;
    void Restore() override;

    Grenade& GetGrenade() { return *grenade_; }
    const Grenade& GetGrenade() const { return *grenade_; }
    bool InFlight() const { return inFlight_; }

    std::uint32_t throwStart = 0;

private:
    void Throw();
    void Fly();
    void MakeGrenade();

    std::unique_ptr<Grenade> grenade_;
    bool inFlight_ = false;
};

// The flight sound that every grenade plays, one for the program.
extern engine::SoundInstance* GrenadeFlySound;

} // namespace game
