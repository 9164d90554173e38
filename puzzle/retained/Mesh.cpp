/*
 * Meshes are lists of face groups, and a quality value's low three bits choose their shading.
 */
#include "puzzle/retained/Mesh.h"

namespace puzzle::rm {

Shading ShadingOf(std::uint32_t quality)
{
    // 0x88 leaves 0 and is flat; 0x89 leaves 1 and is Gouraud.
    return (quality & 0x7) == (kQualityFlat & 0x7) ? Shading::Flat : Shading::Gouraud;
}

std::size_t Mesh::AddGroup(std::uint32_t verticesPerFace, std::vector<std::uint16_t> faces)
{
    MeshGroup group;
    group.verticesPerFace = verticesPerFace;
    group.faces = std::move(faces);
    groups_.push_back(std::move(group));
    return groups_.size() - 1;
}

} // namespace puzzle::rm
