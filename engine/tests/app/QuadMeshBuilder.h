#pragma once

#include "engine/model/BRep.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;

// Builds a mesh for the engine's test program out of quads, one group of triangles per material,
// as the engine's own mesh part: the program's scene draws the way the game draws its models.
class QuadMeshBuilder {
public:
    using Point = std::array<float, 3>;

    // A quad a, b, c, d whose front (b - a) x (c - a) faces `normal`; the texture spans it once,
    // with v = 0 along c-d.
    void AddQuad(
        Material* material, const Point& a, const Point& b, const Point& c, const Point& d, const Point& normal);

    // The mesh of every quad added so far, with its bounds.
    std::unique_ptr<BRep> Build(const char* name) const;

private:
    struct Corner {
        Vector4 position;
        Vector4 normal;
        TexCoord uv;
    };
    struct Group {
        Material* material = nullptr;
        std::vector<std::uint16_t> indices;
    };

    std::vector<Corner> corners_;
    std::vector<Group> groups_;
};

} // namespace engine
