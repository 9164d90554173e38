#pragma once

#include "engine/core/Named.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AnimUV;
class Material;

// Plays a UV animation on the groups of a mesh part: remaps their texture coordinates into the
// current step's rectangle, attaches the current frame's texture to the material and advances by
// the mode clock.
class AnimUVController : public Named {
public:
    static constexpr std::uint32_t kStopped = 0;
    static constexpr std::uint32_t kPlayOnce = 1;
    static constexpr std::uint32_t kLoop = 2;
    static constexpr std::uint32_t kHold = 3;
    static constexpr std::uint32_t kDefaultPeriod = 50;
    static constexpr std::uint32_t kNeverPeriod = 0xFFFFFFFE;

    AnimUVController() = default;
    explicit AnimUVController(const char* name)
        : Named(name)
    {
    }

    void PlayOnce();
    void PlayLoop();
    void Reset();
    // period = 1000 / rate ms, truncated; a rate of 0 never advances.
    std::uint32_t SetFrameRate(float stepsPerSecond);
    void SetKeyColor(std::uint32_t colour);
    // For a group of `vertexCount` 32-byte vertices whose last two floats are u and v: maps every
    // vertex that the indices name from its own coordinates into the step's rectangle (an index at
    // or beyond the count is passed over), attaches the frame's texture and advances. Nothing
    // while stopped, for another material than the owner, or without steps.
    void Apply(Material* material, void* vertices, std::size_t vertexCount, const std::uint16_t* indices,
        std::size_t indexCount);

    std::uint32_t period = kDefaultPeriod;
    std::uint32_t lastTime = 0;
    std::uint32_t mode = kStopped;
    std::uint32_t step = 0;
    std::uint32_t frame = 0;
    AnimUV* anim = nullptr;
    Material* owner = nullptr;

private:
    // The unmapped coordinates of the group being mapped; grows to the largest group.
    std::vector<float> scratch_;
};

} // namespace engine
