/*
 * Holds one model that is loaded, then edited in place, and turned into separate meshes on
 * request. The edits act at once on the stored positions and texture coordinates, so their order
 * matters: a translation before a scaling is scaled too, and a wrap uses the positions of that
 * moment. Colour and quality are only kept, and take effect when a mesh is made.
 */
#include "puzzle/retained/MeshBuilder.h"

#include "puzzle/retained/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace puzzle::rm {

bool MeshBuilder::Load(std::span<const std::uint8_t> xfile)
{
    auto mesh = ReadBinaryXMesh(xfile);
    if (!mesh || mesh->positions.empty() || mesh->faces.empty())
        return false;
    // One entry per position is needed, as the wrap and CreateMesh index uvs by position.
    if (mesh->uvs.empty())
        mesh->uvs.resize(mesh->positions.size());
    // Replaced only after the checks, so a failed load keeps the earlier model.
    model_ = std::move(*mesh);
    return true;
}

void MeshBuilder::Scale(const Vector3& factors)
{
    for (auto& p : model_.positions)
        p = { p.x * factors.x, p.y * factors.y, p.z * factors.z };
}

void MeshBuilder::Translate(const Vector3& offset)
{
    for (auto& p : model_.positions)
        p = p + offset;
}

std::pair<Vector3, Vector3> MeshBuilder::Box() const
{
    if (model_.positions.empty())
        return {};
    // Starting from a real vertex rather than zero keeps the origin out of the box when the model
    // lies away from it.
    Vector3 lo = model_.positions[0];
    Vector3 hi = lo;
    for (const auto& p : model_.positions) {
        lo = { std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z) };
        hi = { std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z) };
    }
    return { lo, hi };
}

void MeshBuilder::ApplySphericalWrap(const Vector3& origin, const Vector3& direction, const Vector3& up,
    std::pair<float, float> textureOrigin, std::pair<float, float> scale)
{
    // Without usable axes the texture coordinates stay as they were.
    const auto axes = Orientation(direction, up);
    if (!axes)
        return;
    // The rows of the orientation are the wrap's x, y and z axes.
    const Vector3 x { axes->m[0][0], axes->m[0][1], axes->m[0][2] };
    const Vector3 y { axes->m[1][0], axes->m[1][1], axes->m[1][2] };
    const Vector3 z { axes->m[2][0], axes->m[2][1], axes->m[2][2] };
    for (std::size_t i = 0; i < model_.positions.size(); ++i) {
        const Vector3 d = model_.positions[i] - origin;
        const float px = Dot(d, x);
        const float py = Dot(d, y);
        const float pz = Dot(d, z);
        const float radius = std::sqrt(px * px + py * py + pz * pz);
        // The added half moves the range from -0.5..0.5 to 0..1, so a vertex straight along z gets
        // 0.5, and one with px equal to pz, both positive, gets 0.625.
        const float u = static_cast<float>(std::atan2(px, pz) / (2 * std::numbers::pi) + 0.5);
        // Along y gives 0, at right angles 0.5 and opposite 1. The clamp keeps a quotient rounded
        // just past 1 from making acos return NaN, and a vertex at the origin gets 0 instead of a
        // division by zero.
        const float v
            = radius > 0 ? static_cast<float>(std::acos(std::clamp(py / radius, -1.0f, 1.0f)) / std::numbers::pi) : 0;
        model_.uvs[i] = { textureOrigin.first + scale.first * u, textureOrigin.second + scale.second * v };
    }
}

std::shared_ptr<Mesh> MeshBuilder::CreateMesh() const
{
    auto mesh = std::make_shared<Mesh>();
    mesh->SetShading(ShadingOf(quality_));
    // A model without materials still gets one group, which takes the faces that default to
    // material 0.
    const std::size_t groupCount = std::max<std::size_t>(1, model_.materials.size());
    for (std::size_t g = 0; g < groupCount; ++g) {
        MeshGroup group;
        group.verticesPerFace = 3;
        group.colour = colour_;
        // Only the material's alpha is used, multiplied into the builder's; red, green and blue
        // come from the builder's colour.
        if (g < model_.materials.size())
            group.colour.a = colour_.a * model_.materials[g].a;
        for (std::size_t f = 0; f < model_.faces.size(); ++f) {
            const std::uint32_t material = f < model_.faceMaterials.size() ? model_.faceMaterials[f] : 0;
            if (material != g)
                continue;
            const auto& face = model_.faces[f];
            if (group.vertices.size() + face.size() > kMaxXFileVertices)
                break; // the group's 16-bit indices are full
            // Taken from the first three corners, so each face needs at least three; it serves as
            // the normal of every corner when the model has none.
            const Vector3 faceNormal = Normalised(Cross(model_.positions[face[1]] - model_.positions[face[0]],
                model_.positions[face[2]] - model_.positions[face[0]]));
            // Corners are copied for each face, not shared, so a position can carry a different
            // normal in each. With first at 8, a four-cornered face gives triangles 8, 9, 10 and
            // 8, 10, 11.
            const auto first = static_cast<std::uint16_t>(group.vertices.size());
            for (std::size_t c = 0; c < face.size(); ++c) {
                MeshVertex vertex;
                vertex.position = model_.positions[face[c]];
                vertex.normal
                    = model_.normals.empty() ? faceNormal : Normalised(model_.normals[model_.faceNormals[f][c]]);
                std::tie(vertex.u, vertex.v) = model_.uvs[face[c]];
                group.vertices.push_back(vertex);
            }
            // A polygon is drawn as a fan of triangles from its first corner.
            for (std::size_t c = 1; c + 1 < face.size(); ++c)
                group.faces.insert(group.faces.end(),
                    { first, static_cast<std::uint16_t>(first + c), static_cast<std::uint16_t>(first + c + 1) });
        }
        // Materials without faces leave no group, so a group's index in the mesh can differ from
        // its material's number.
        if (!group.faces.empty())
            mesh->Groups().push_back(std::move(group));
    }
    return mesh;
}

} // namespace puzzle::rm
