#pragma once

#include "puzzle/game/BoardScene.h"
#include "puzzle/retained/Colour.h"
#include "puzzle/retained/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace puzzle::rm {

// How a mesh is lit: one colour per face (its first vertex's) or colours blended across it.
enum class Shading { Flat, Gouraud };

// Render quality values: lights on and solid fill, with flat or Gouraud shading.
inline constexpr std::uint32_t kQualityFlat = 0x88;
inline constexpr std::uint32_t kQualityGouraud = 0x89;

Shading ShadingOf(std::uint32_t quality);

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0;
    float v = 0;
    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

// Faces that share a texture, a colour and a material: `vertices` taken `verticesPerFace` at a
// time through `faces` (indices into `vertices`).
struct MeshGroup {
    std::vector<MeshVertex> vertices;
    std::uint32_t verticesPerFace = 3;
    std::vector<std::uint16_t> faces;
    std::shared_ptr<Texture> texture;
    Colour colour;
    std::shared_ptr<Material> material;
};

// Something a frame shows.
class Visual {
public:
    virtual ~Visual() = default;
};

class Mesh final : public Visual {
public:
    // Adds a group of faces with the given number of vertices each, whose vertices are set later
    // (indices past the vertices make the group draw nothing); answers the group's index.
    std::size_t AddGroup(std::uint32_t verticesPerFace, std::vector<std::uint16_t> faces);
    MeshGroup& Group(std::size_t index) { return groups_[index]; }
    const std::vector<MeshGroup>& Groups() const { return groups_; }
    std::vector<MeshGroup>& Groups() { return groups_; }

    Shading GetShading() const { return shading_; }
    void SetShading(Shading shading) { shading_ = shading; }

private:
    std::vector<MeshGroup> groups_;
    Shading shading_ = Shading::Gouraud;
};

} // namespace puzzle::rm
