#pragma once

#include "engine/render/Matrix.h"
#include "engine/render/SceneNode.h"
#include "platform/d3d/Types3D.h"

#include <cstdint>
#include <vector>

namespace game {

class CellGrid;
class ObjectRGB;

// The floor of the maze: one flat square per cell in the colour its tile shows now. Hung under
// the scene's world before the maze's objects, it projects the tile corners itself with the
// device's view and projection and draws every tile in one call of transformed vertices without
// the depth test, so the floor lies under everything drawn after it. Tile (cx, cy), entry
// cx x width + cy of the tile grid, covers x from 10 cx to 10 cx + 9 and z from -10 cy - 9 to
// -10 cy at y = 0.
class MazeFloor : public engine::RenderNode {
public:
    static constexpr engine::ClassId kClassId = 0x2823;
    static constexpr const char* kDrawError = "Error: error drawing floor through drawindexed  %s";
    // Tile corners nearer to the eye than this (the camera's near plane) are cut away before the
    // divide, so a tile reaching behind the camera is drawn up to the near plane.
    static constexpr float kNearW = 1.0f;

    explicit MazeFloor(const CellGrid& grid);

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    void Draw(engine::DrawContext& context) override;
    void Collect(engine::SceneNode*, engine::Matrix) override { }

    // The floor pass: the tiles seen through `toScreen` (view x projection x the map onto a screen
    // of width x height, homogeneous) as triangles; answers the number of tiles kept.
    std::size_t DrawTiles(const engine::Matrix& toScreen, float width, float height);
    const std::vector<platform::TLVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint16_t>& Indices() const { return indices_; }

    // The screen map of the device's viewport: both axes use half the width.
    static engine::Matrix ScreenMap(float width, float height);
    // The colour a tile shows: its table colour once its fade is over, else the fade's mix.
    static std::uint32_t TileColour(const ObjectRGB& tile);

private:
    const CellGrid& grid_;
    std::vector<platform::TLVertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

} // namespace game
