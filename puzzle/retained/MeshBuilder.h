#pragma once

#include "puzzle/retained/Mesh.h"
#include "puzzle/retained/XFileMesh.h"

#include <memory>
#include <span>

namespace puzzle::rm {

// Builds meshes from a model: loaded from a binary X file, then scaled, coloured, wrapped with
// texture coordinates and moved; each CreateMesh makes an independent mesh of the model as it
// stands, in one group of triangles per material.
class MeshBuilder final : public Visual {
public:
    // False (the builder unchanged) when the bytes hold no usable mesh.
    bool Load(std::span<const std::uint8_t> xfile);

    void SetQuality(std::uint32_t quality) { quality_ = quality; }
    std::uint32_t Quality() const { return quality_; }
    void Scale(const Vector3& factors);
    void Translate(const Vector3& offset);
    // The smallest box holding every vertex: minimum and maximum corners.
    std::pair<Vector3, Vector3> Box() const;
    void SetColour(const Colour& colour) { colour_ = colour; }

    // Texture coordinates from a sphere round `origin`: with z along `direction`, y along `up`,
    // u is the angle round the y axis from the z axis as a share of a turn and v the angle from
    // the y axis as a share of half a turn; each vertex gets (origin u + su * u, origin v + sv * v).
    void ApplySphericalWrap(const Vector3& origin, const Vector3& direction, const Vector3& up,
        std::pair<float, float> textureOrigin, std::pair<float, float> scale);

    std::shared_ptr<Mesh> CreateMesh() const;

    std::size_t VertexCount() const { return model_.positions.size(); }
    std::size_t FaceCount() const { return model_.faces.size(); }
    const XFileMesh& Model() const { return model_; }

private:
    XFileMesh model_;
    std::uint32_t quality_ = kQualityGouraud;
    Colour colour_;
};

} // namespace puzzle::rm
