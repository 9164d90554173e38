#pragma once

#include <cstdint>

namespace game {

// How a character moves: its speed and what shapes it, the heading it runs in, the step of the
// current frame from the last position to the target, and the floor's hold on it (slipping,
// sticking, stunned).
struct CharacterMotion {
    struct Vector2 {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Vector2&) const = default;
    };

    // Speeds (units a frame before the division of the motion step).
    static constexpr float kAcceleration = 1.2f;
    static constexpr float kMaxSpeed = 5.4f;
    static constexpr float kSkidDecay = 0.8f;
    static constexpr std::uint32_t kPushRepeats = 2;

    float speed = 0.0f;
    float acceleration = kAcceleration;
    float maxSpeed = kMaxSpeed;
    float speedFactor = 1.0f;
    float skidDecay = kSkidDecay;
    std::uint32_t direction = 0;
    std::uint32_t pushRepeats = kPushRepeats;
    std::uint32_t slipCount = 0;
    std::uint8_t fallAfterSlip = 0;
    std::uint8_t onSticky = 0;
    Vector2 prev;
    Vector2 target;
    Vector2 rawTarget;
    Vector2 velocity;
    Vector2 finalPosition;
    std::uint8_t stunned = 0;
};

} // namespace game
