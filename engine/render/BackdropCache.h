#pragma once

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Types3D.h"
#include "platform/d3d/Viewport3D.h"
#include "platform/draw/Surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The backdrop's draw through the device, kept as the pixels and depths it gave. A textured
// rectangle over the whole screen costs the device as much as the rest of the frame, yet gives the
// same result whenever the target and the depth buffer held the same before and the draw is the
// same: so one draw is recorded (target and depths before and after it), and a later draw that
// finds the recorded "before" in the target and the depth buffer, with the same vertices, render
// states, viewport and texture pixels, takes the recorded "after" by a copy. Any other draws
// through the device and is recorded in its place. Palettised targets and textures (whose palettes
// change in place) and a device that reports its draws to an observer always draw through it.
class BackdropCache {
public:
    // A triangle list of transformed vertices drawn, or its recorded result copied (then true).
    bool Draw(platform::Device3D& device, std::span<const platform::TLVertex> vertices);

private:
    // Everything besides the target's pixels and depths that decides what the draw gives.
    struct DrawInputs {
        std::vector<platform::TLVertex> vertices;
        std::array<std::uint32_t, platform::kRenderStateCount> renderStates {};
        std::weak_ptr<platform::MemorySurface> target;
        std::weak_ptr<platform::Viewport3D> viewport;
        std::optional<platform::ViewportRecord> viewportRecord;
        std::weak_ptr<platform::MemorySurface> texture;
        std::uint64_t textureGeneration = 0;
        std::optional<platform::ColorKey> textureKey;
    };

    static bool Cacheable(const platform::Device3D& device);
    static DrawInputs Inputs(const platform::Device3D& device, std::span<const platform::TLVertex> vertices);
    static bool Same(const DrawInputs& a, const DrawInputs& b);
    // The target and depth buffer hold what they held before the recorded draw.
    bool FindsRecordedStart(const platform::Device3D& device) const;

    // A buffer's bytes, kept as its first row and what follows its last whole row when all its
    // rows are the same (a cleared screen): then a buffer is compared with them row by row
    // against that one row, reading the buffer alone.
    class HeldBytes {
    public:
        void Keep(std::span<const std::uint8_t> bytes, std::size_t rowBytes);
        bool Same(std::span<const std::uint8_t> bytes) const;

    private:
        std::vector<std::uint8_t> kept_;
        std::size_t size_ = 0;
        std::size_t rowBytes_ = 0;
        bool rowsRepeat_ = false;
    };

    std::optional<DrawInputs> recorded_;
    HeldBytes pixelsBefore_;
    HeldBytes depthsBefore_;
    std::vector<std::uint8_t> pixelsAfter_;
    std::vector<std::uint16_t> depthsAfter_;
};

} // namespace engine
