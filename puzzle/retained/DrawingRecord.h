#pragma once

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Viewport3D.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace puzzle::rm {

// A viewport's drawing of one frame, kept as the calls it makes on the device: the clear of its
// rectangle, then each draw with the device's render states, its vertices and indices and the
// generation of its texture's pixels. The device draws the same pixels for the same calls, so a
// frame that clears and whose calls equal those of the last frame drawn gets that frame's picture
// copied back into the target instead of being drawn again: a board at rest costs a copy a frame,
// however much of the screen its triangles cover. The depth buffer then still holds what the same
// calls left in it.
class DrawingRecord {
public:
    // Starts a frame that first clears `rect` of the target and the depth buffer.
    void Clear(const platform::SurfaceRect& rect);
    // Adds a draw of a triangle list with the device's present render states.
    void Draw(const platform::Device3D& device, std::span<const platform::TLVertex> vertices,
        std::span<const std::uint16_t> indices);
    // Ends the frame: makes its calls on the device through `viewport` (the device's current
    // one), or copies back the picture of the last frame when its calls were the same.
    void Finish(platform::Device3D& device, platform::Viewport3D& viewport);

private:
    struct Call {
        std::array<std::uint32_t, platform::kRenderStateCount> states {};
        std::uint64_t textureGeneration = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t indexCount = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };
    struct Calls {
        bool cleared = false;
        platform::SurfaceRect rect;
        std::vector<Call> draws;
        std::vector<platform::TLVertex> vertices;
        std::vector<std::uint16_t> indices;

        bool SameAs(const Calls& other) const;
        void Reset();
    };

    void Make(platform::Device3D& device, platform::Viewport3D& viewport) const;
    // Keeps the pixels of the cleared rectangle `rect`, cut to the target.
    void KeepPicture(const platform::MemorySurface& target, const platform::SurfaceRect& rect);
    void PutPicture(platform::MemorySurface& target) const;
    std::size_t RowBytes(const platform::MemorySurface& target) const;
    static std::size_t PixelOffset(const platform::MemorySurface& target, std::int32_t x, std::int32_t y);

    Calls next_;
    Calls drawn_;
    // The picture the calls of drawn_ made in this target, when they started with a clear.
    const platform::MemorySurface* pictureTarget_ = nullptr;
    platform::SurfaceRect pictureRect_;
    std::vector<std::uint8_t> picture_;
};

} // namespace puzzle::rm
