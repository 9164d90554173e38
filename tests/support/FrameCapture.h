#pragma once

// One frame of 3D device calls as a program made them, recorded while it draws and kept in a file,
// so that a benchmark can draw the very same triangles again with the device and with another
// renderer. Only what the device draws with is kept: per draw its vertices and indices, the three
// transforms, the render and light states, the material, and the texture as an index into the
// frame's own list of texture pictures; per frame the viewport and its lights.

#include "platform/d3d/Device3D.h"
#include "platform/d3d/DrawObserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct CapturedDraw {
    static constexpr std::uint32_t kNoTexture = 0xFFFFFFFF;

    bool transformed = false; // TL vertices in `tl`, else untransformed ones in `vertices`
    std::vector<platform::TLVertex> tl;
    std::vector<platform::Vertex> vertices;
    std::vector<std::uint16_t> indices; // empty: the vertices in order
    platform::Matrix4 world;
    platform::Matrix4 view;
    platform::Matrix4 projection;
    std::array<std::uint32_t, platform::kRenderStateCount> renderStates {};
    std::uint32_t ambient = 0;
    bool lit = false; // a material was set; `material` holds it
    platform::MaterialRecord material;
    std::uint32_t texture = kNoTexture; // index into CapturedFrame::textures
};

struct CapturedFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    platform::ViewportRecord viewport;
    std::vector<platform::LightRecord> lights;
    std::vector<std::shared_ptr<platform::MemorySurface>> textures;
    std::vector<CapturedDraw> draws;

    std::size_t TriangleCount() const;
};

// Records the draws of a device into a frame while it is the device's observer; the textures are
// copied once each, on their first use.
class FrameRecorder : public platform::DrawObserver {
public:
    void OnDraw(const platform::Device3D& device, std::span<const platform::TLVertex> transformed,
        std::span<const platform::Vertex> untransformed, std::span<const std::uint16_t> indices) override;

    CapturedFrame frame;

private:
    std::map<const platform::MemorySurface*, std::uint32_t> textureIndex_;
};

// Writes the frame; false when the file cannot be written.
bool WriteCapturedFrame(const CapturedFrame& frame, const std::string& path);
// Reads a frame written by WriteCapturedFrame; false, with `error` saying why, for a file that
// cannot be read, is cut short or holds a size or an index out of range.
bool ReadCapturedFrame(const std::string& path, CapturedFrame& frame, std::string& error);

} // namespace testsupport
