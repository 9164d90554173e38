#pragma once

// A frame of device calls recorded from a program (tests/support/FrameCapture.h) drawn again: by
// the software 3D device in render mode 0 (perspective-correct, bilinear, RGB565) with the
// recorded states, and by Mesa on one thread with the same triangles, states and textures.

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"
#include "tests/support/FrameCapture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::bench {

class DeviceFrameReplay {
public:
    explicit DeviceFrameReplay(const testsupport::CapturedFrame& frame);
    // Clears the viewport and makes every recorded draw with its states.
    void DrawFrame();
    const MemorySurface& Target() const { return *target_; }

private:
    const testsupport::CapturedFrame& frame_;
    Renderer3D renderer_;
    std::shared_ptr<MemorySurface> target_;
    std::unique_ptr<Device3D> device_;
    std::shared_ptr<Viewport3D> viewport_;
    std::vector<MaterialHandle> materials_; // one a draw, 0 for an unlit one
    std::vector<TextureHandle> textures_;
};

class MesaFrameReplay {
public:
    explicit MesaFrameReplay(const testsupport::CapturedFrame& frame);
    ~MesaFrameReplay();
    bool Ok() const { return context_ != nullptr; }
    void DrawFrame();
    // The picture as RGB565 rows, top row first.
    std::vector<std::uint16_t> Picture() const;

private:
    const testsupport::CapturedFrame& frame_;
    void* context_ = nullptr;
    std::vector<std::uint16_t> buffer_;
    std::vector<unsigned> textures_;
};

} // namespace platform::bench
