#pragma once

#include "platform/d3d/Types3D.h"
#include "platform/draw/SurfaceRect.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Device3D;

// A viewport: the rectangle of the target the device draws into, how projected space maps onto it,
// its lights in the order they were added, and the background material its clears use.
class Viewport3D {
public:
    // The light table of a viewport stops here; AddLight answers kLightListFull past it.
    static constexpr std::size_t kMaxLights = 16;

    Viewport3D() = default;
    ~Viewport3D();
    Viewport3D(const Viewport3D&) = delete;
    Viewport3D& operator=(const Viewport3D&) = delete;

    // kInvalidParams for a zero size or zero clip extents.
    std::uint32_t SetViewport2(const ViewportRecord& record);
    const ViewportRecord& GetViewport2() const { return record_; }

    // Appends the light (kInvalidParams for handle 0, kOk and no change when it is already there).
    std::uint32_t AddLight(LightHandle light);
    std::uint32_t DeleteLight(LightHandle light);
    // The light after `after` in the order of AddLight; the first when `after` is 0; 0 past the
    // last or when `after` is not in the list.
    LightHandle NextLight(LightHandle after) const;
    std::span<const LightHandle> Lights() const { return lights_; }

    // The material whose diffuse colour a target clear writes; 0 clears to black.
    void SetBackground(MaterialHandle material) { background_ = material; }
    MaterialHandle GetBackground() const { return background_; }

    // Clears the rectangles (cut to the viewport and the target) of the device that holds the
    // viewport; flags from `clear`. kViewportNotAttached when no device holds it.
    std::uint32_t Clear(std::span<const SurfaceRect> rects, std::uint32_t flags);

private:
    friend class Device3D;
    friend class DrawPipeline;

    ViewportRecord record_;
    bool recordSet_ = false;
    std::vector<LightHandle> lights_;
    MaterialHandle background_ = 0;
    Device3D* device_ = nullptr; // the device that holds it (AddViewport); cleared when it lets go
};

} // namespace platform
