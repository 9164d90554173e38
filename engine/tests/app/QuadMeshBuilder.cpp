/*
 * Gathers quads as four corners and two triangles each, then copies them into a new BRep. The
 * corners of all quads share one list, while the indices are kept per material; Build only reads
 * both, so more quads can be added after it.
 */
#include "engine/tests/app/QuadMeshBuilder.h"

#include <algorithm>

namespace engine {

void QuadMeshBuilder::AddQuad(
    Material* material, const Point& a, const Point& b, const Point& c, const Point& d, const Point& normal)
{
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.material == material; });
    if (group == groups_.end()) {
        groups_.push_back({ material, {} });
        // push_back may move the groups, so the iterator is taken again.
        group = groups_.end() - 1;
    }
    // Indices are 16 bits wide, so a mesh must stay within 65536 corners, or 16384 quads.
    const auto first = static_cast<std::uint16_t>(corners_.size());
    const Point points[4] = { a, b, c, d };
    const TexCoord uv[4] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    for (int i = 0; i < 4; ++i)
        corners_.push_back(
            { { points[i][0], points[i][1], points[i][2], 1.0f }, { normal[0], normal[1], normal[2], 0.0f }, uv[i] });
    // The third quad starts at corner 8 and gives the triangles 8, 9, 10 and 8, 10, 11.
    for (const int corner : { 0, 1, 2, 0, 2, 3 })
        group->indices.push_back(static_cast<std::uint16_t>(first + corner));
}

std::unique_ptr<BRep> QuadMeshBuilder::Build(const char* name) const
{
    auto mesh = std::make_unique<BRep>(name);
    mesh->AllocVertices(static_cast<std::uint32_t>(corners_.size()));
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        mesh->SourceVertices()[i] = corners_[i].position;
        mesh->SourceNormals()[i] = corners_[i].normal;
        mesh->TexCoords()[i] = corners_[i].uv;
    }
    mesh->AllocGroups(static_cast<std::uint32_t>(groups_.size()));
    for (std::uint32_t g = 0; g < groups_.size(); ++g) {
        mesh->AllocGroupIndices(g, static_cast<std::uint32_t>(groups_[g].indices.size()));
        std::copy(groups_[g].indices.begin(), groups_[g].indices.end(), mesh->GroupIndices(g));
        mesh->SetMaterial(g, groups_[g].material);
    }
    mesh->CalcBounds();
    mesh->ResetLinks(0);
    return mesh;
}

} // namespace engine
