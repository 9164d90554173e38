#pragma once

#include "engine/render/SceneNode.h"
#include "platform/d3d/Types3D.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Material;

// A mesh built in code for the engine's test program: quads in groups of one material each,
// drawn the way the engine draws meshes: through the device's transform and lighting in the
// device's render modes, and through the engine's own transform, clipping and 8-bit rasteriser in
// the rasteriser render mode.
class TestMesh : public RenderNode {
public:
    using Point = std::array<float, 3>;

    explicit TestMesh(const char* name)
        : RenderNode(name)
    {
    }

    // A quad a, b, c, d whose front (b - a) x (c - a) faces `normal`; the texture spans it once,
    // with v = 0 along c-d.
    void AddQuad(Material* material, const Point& a, const Point& b, const Point& c, const Point& d,
        const Point& normal);

    void Draw(DrawContext& context) override;
    void Collect(SceneNode*, Matrix) override { }

private:
    struct Group {
        Material* material = nullptr;
        std::vector<Vector4> positions;
        std::vector<Vector4> normals;
        std::vector<TexCoord> texCoords;
        std::vector<std::uint16_t> indices;
        std::vector<platform::Vertex> deviceVertices;
    };
    Group& GroupOf(Material* material);
    void DrawByDevice(DrawContext& context);
    void DrawBySoftware(DrawContext& context);

    std::vector<Group> groups_;
    // Scratch space of the software path, kept between frames.
    std::vector<Vector4> world_;
    std::vector<PipelineVertex> vertices_;
    std::vector<std::uint16_t> clipped_;
    std::vector<platform::TLVertex> transformed_;
};

} // namespace engine
