#pragma once

// A full 16 x 16 maze seen from the game's overview camera at 640 x 480: a backdrop, floor tiles
// and walls, lit and textured, about 3,000 triangles. Drawn by the software 3D device in the three
// render modes and by Mesa on one thread, for the benchmark and the frame timing tool.

#include "platform/d3d/Device3D.h"
#include "platform/d3d/Renderer3D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::bench {

struct MazeView {
    static constexpr std::uint32_t kWidth = 640;
    static constexpr std::uint32_t kHeight = 480;

    MazeView();
    std::size_t TriangleCount() const { return (floorIndices.size() + wallIndices.size() + backdrop.size()) / 3; }

    std::vector<Vertex> floorVertices;
    std::vector<std::uint16_t> floorIndices;
    std::vector<Vertex> wallVertices;
    std::vector<std::uint16_t> wallIndices;
    std::array<TLVertex, 6> backdrop;
    Matrix4 view;
    Matrix4 projection;
    std::uint32_t ambient = 0xA0A0A0;
    LightRecord light;
    MaterialRecord floorMaterial;
    MaterialRecord wallMaterial;
    // RGB565 textures and their 8-bit twins (sharing one palette).
    std::shared_ptr<MemorySurface> floorTexture, wallTexture, backdropTexture;
    std::shared_ptr<MemorySurface> floorTexture8, wallTexture8, backdropTexture8;
    std::shared_ptr<Palette> palette;
};

// Render modes as the game's screen sets them: 0 perspective-correct and bilinear into RGB565,
// 1 into an 8-bit target with 8-bit textures, 2 affine and nearest into RGB565.
class DeviceMazeRenderer {
public:
    DeviceMazeRenderer(const MazeView& maze, int renderMode);
    // Clears the viewport and draws the backdrop, the floor and the walls.
    void DrawFrame();
    const MemorySurface& Target() const { return *target_; }

private:
    const MazeView& maze_;
    Renderer3D renderer_;
    std::shared_ptr<MemorySurface> target_;
    std::unique_ptr<Device3D> device_;
    std::shared_ptr<Viewport3D> viewport_;
    MaterialHandle floorMaterial_ = 0, wallMaterial_ = 0;
    TextureHandle floorTexture_ = 0, wallTexture_ = 0, backdropTexture_ = 0;
};

// The same frame through Mesa's off-screen renderer into RGB565 with a 16-bit depth buffer,
// perspective-correct and bilinear like render mode 0.
class MesaMazeRenderer {
public:
    explicit MesaMazeRenderer(const MazeView& maze);
    ~MesaMazeRenderer();
    bool Ok() const { return context_ != nullptr; }
    void DrawFrame();

private:
    const MazeView& maze_;
    void* context_ = nullptr;
    std::vector<std::uint16_t> buffer_;
    unsigned textures_[3] = {};
};

} // namespace platform::bench
