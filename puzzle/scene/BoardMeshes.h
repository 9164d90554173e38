#pragma once

#include "puzzle/retained/Mesh.h"

#include <array>
#include <memory>

namespace puzzle {

// One corner of a quadrilateral of the board: position, then texture coordinates.
struct QuadCorner {
    float x, y, z, u, v;
};

struct BoardQuad {
    std::array<QuadCorner, 4> corners;
    Vector3 normal;
};

// The board's frame: its outer sides, the inner walls of the well, the rim and the floor.
extern const std::array<BoardQuad, 13> kBoardQuads;

// The five quadrilaterals of the tile of cell (column, row): its four sides and its top, which
// shows the cell's ninth of the board picture.
std::array<BoardQuad, 5> TileQuads(int column, int row);

// A mesh of one group holding the quadrilaterals, corners in order.
template <std::size_t N> std::shared_ptr<rm::Mesh> QuadMesh(const std::array<BoardQuad, N>& quads)
{
    auto mesh = std::make_shared<rm::Mesh>();
    std::vector<std::uint16_t> faces;
    for (std::size_t i = 0; i < N * 4; ++i)
        faces.push_back(static_cast<std::uint16_t>(i));
    rm::MeshGroup& group = mesh->Group(mesh->AddGroup(4, std::move(faces)));
    for (const BoardQuad& quad : quads)
        for (const QuadCorner& c : quad.corners)
            group.vertices.push_back({ { c.x, c.y, c.z }, quad.normal, c.u, c.v });
    return mesh;
}

} // namespace puzzle
