/*
 * Keeps a viewport's mapping and an ordered list of distinct, non-zero light handles, and passes
 * clears on to the device that holds it. SetViewport2, AddLight and DeleteLight check their
 * argument before changing anything, so a refused call leaves the earlier state.
 */
#include "platform/d3d/Viewport3D.h"

#include "platform/d3d/Device3D.h"

#include <algorithm>

namespace platform {

Viewport3D::~Viewport3D() = default;

std::uint32_t Viewport3D::SetViewport2(const ViewportRecord& record)
{
    if (record.width == 0 || record.height == 0 || !(record.clipWidth != 0) || !(record.clipHeight != 0))
        return result3d::kInvalidParams;
    record_ = record;
    recordSet_ = true;
    return result3d::kOk;
}

std::uint32_t Viewport3D::AddLight(LightHandle light)
{
    if (light == 0)
        return result3d::kInvalidParams;
    // Checked before the limit, so adding a held light again answers kOk even when the list is
    // full.
    if (std::find(lights_.begin(), lights_.end(), light) != lights_.end())
        return result3d::kOk;
    if (lights_.size() >= kMaxLights)
        return result3d::kLightListFull;
    lights_.push_back(light);
    return result3d::kOk;
}

std::uint32_t Viewport3D::DeleteLight(LightHandle light)
{
    const auto found = std::find(lights_.begin(), lights_.end(), light);
    if (found == lights_.end())
        return result3d::kLightNotInViewport;
    lights_.erase(found);
    return result3d::kOk;
}

LightHandle Viewport3D::NextLight(LightHandle after) const
{
    if (after == 0)
        return lights_.empty() ? 0 : lights_.front();
    const auto found = std::find(lights_.begin(), lights_.end(), after);
    // With lights 5, 7, 9: after 7 comes 9, after 9 comes 0. A walk that deletes lights must fetch
    // the next handle first.
    if (found == lights_.end() || found + 1 == lights_.end())
        return 0;
    return *(found + 1);
}

std::uint32_t Viewport3D::Clear(std::span<const SurfaceRect> rects, std::uint32_t flags)
{
    if (!device_)
        return result3d::kViewportNotAttached;
    device_->ClearViewport(*this, rects, flags);
    return result3d::kOk;
}

} // namespace platform
