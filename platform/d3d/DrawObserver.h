#pragma once

#include "platform/d3d/Types3D.h"

#include <cstdint>
#include <span>

namespace platform {

class Device3D;

// Sees every triangle list a device accepts, just before the device draws it, with the device's
// states as they stand: for diagnostics that record the calls of a frame.
class DrawObserver {
public:
    virtual ~DrawObserver() = default;
    // One of the two vertex spans is empty; `indices` is empty for an unindexed list.
    virtual void OnDraw(const Device3D& device, std::span<const TLVertex> transformed,
        std::span<const Vertex> untransformed, std::span<const std::uint16_t> indices)
        = 0;
};

} // namespace platform
