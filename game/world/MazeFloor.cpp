/*
 * Builds the floor as screen-space triangles on the processor and draws them in one call. Draw
 * multiplies the device's view and projection with ScreenMap and hands the product to DrawTiles,
 * which cuts each tile at the near plane, divides by w, drops tiles that lie off the screen and
 * fills the vertex and index lists. Draw then submits those lists, which hold only the result of
 * the latest DrawTiles call.
 */
#include "game/world/MazeFloor.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "game/object3d/ObjectRGB.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "platform/d3d/Device3D.h"

#include <array>

namespace game {
namespace {

// The step is one unit longer than the tile, which leaves a gap between neighbouring tiles.
constexpr float kFloorTileSize = 9.0f;
constexpr float kFloorCellStep = 10.0f;
// A quad cut by one plane has at most five corners.
constexpr std::size_t kMaxPolygon = 5;

using FloorPoint = std::array<float, 4>;

// Multiplies a row vector by the matrix, so a translation sits in row 3 and a product such as view
// x projection x map applies from left to right.
FloorPoint TransformCorner(const engine::Matrix& m, float x, float y, float z, float w)
{
    FloorPoint out {};
    for (int c = 0; c < 4; ++c)
        out[c] = x * m[0][c] + y * m[1][c] + z * m[2][c] + w * m[3][c];
    return out;
}

// Cuts the polygon at w = kNearW, keeping the part in front of the eye.
std::size_t ClipNear(const std::array<FloorPoint, 4>& in, std::array<FloorPoint, kMaxPolygon>& out)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const FloorPoint& a = in[i];
        const FloorPoint& b = in[(i + 1) % in.size()];
        // Walks the edges in order, keeping each start point that is inside and adding a cut where
        // an edge crosses the plane. Corner w values of 3, 3, -1, -1 keep the first two and add
        // cuts at t = 0.5 on the second and the fourth edge, which gives four points still in
        // drawing order.
        const bool aIn = a[3] >= MazeFloor::kNearW;
        const bool bIn = b[3] >= MazeFloor::kNearW;
        if (aIn && n < kMaxPolygon)
            out[n++] = a;
        if (aIn != bIn && n < kMaxPolygon) {
            // The two ends lie on different sides of the plane, so the divisor cannot be zero.
            const float t = (MazeFloor::kNearW - a[3]) / (b[3] - a[3]);
            FloorPoint cut {};
            for (int c = 0; c < 4; ++c)
                cut[c] = a[c] + t * (b[c] - a[c]);
            out[n++] = cut;
        }
    }
    return n;
}

std::uint32_t ColourByte(float value)
{
    // Expects 0 to 1 and drops the fraction: 1 gives 255, 0.5 gives 127. The mask keeps the result
    // out of the neighbouring colour bytes.
    return static_cast<std::uint32_t>(value * 255.0f) & 0xFF;
}

} // namespace

MazeFloor::MazeFloor(const CellGrid& grid)
    : engine::RenderNode("MazeFloor")
    , grid_(grid)
{
    // Room for the worst case, 256 x 5 = 1280 vertices and 256 x 9 = 2304 indices, so the lists do
    // not grow while drawing.
    vertices_.reserve(CellGrid::kMaxCells * kMaxPolygon);
    indices_.reserve(CellGrid::kMaxCells * (kMaxPolygon - 2) * 3);
}

bool MazeFloor::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Resource::IsKindOf(id);
}

engine::ClassId MazeFloor::GetClassId() const
{
    return kClassId;
}

engine::Matrix MazeFloor::ScreenMap(float width, float height)
{
    engine::Matrix s;
    s[0] = { width / 2, 0, 0, 0 };
    // The minus sign turns y downwards, as on the screen. At 640 x 480 a point with y / w = 0.75
    // lands on 240 - 0.75 x 320 = 0, the top line.
    s[1] = { 0, -width / 2, 0, 0 };
    s[2] = { 0, 0, 1, 0 };
    s[3] = { width / 2, height / 2, 0, 1 };
    return s;
}

std::uint32_t MazeFloor::TileColour(const ObjectRGB& tile)
{
    const Rgb colour = tile.fade == 1.0f ? TableColour(tile.colourIndex) : tile.CurrentColour();
    return 0xFF000000u | ColourByte(colour.red) << 16 | ColourByte(colour.green) << 8 | ColourByte(colour.blue);
}

std::size_t MazeFloor::DrawTiles(const engine::Matrix& toScreen, float width, float height)
{
    vertices_.clear();
    indices_.clear();
    std::size_t kept = 0;
    // cx is the grid's row, so the outer loop runs to the height, and cy the column, which extends
    // towards negative z.
    for (std::uint32_t cx = 0; cx < grid_.Height(); ++cx) {
        for (std::uint32_t cy = 0; cy < grid_.Width(); ++cy) {
            const Tile* tile = grid_.TileAt(cx * grid_.Width() + cy);
            if (!tile)
                continue;
            const float x0 = kFloorCellStep * static_cast<float>(cx);
            const float z0 = -kFloorCellStep * static_cast<float>(cy);
            // The corners in drawing order around the square.
            const std::array<FloorPoint, 4> corners = {
                TransformCorner(toScreen, x0, 0, z0, 1),
                TransformCorner(toScreen, x0 + kFloorTileSize, 0, z0, 1),
                TransformCorner(toScreen, x0 + kFloorTileSize, 0, z0 - kFloorTileSize, 1),
                TransformCorner(toScreen, x0, 0, z0 - kFloorTileSize, 1),
            };
            std::array<FloorPoint, kMaxPolygon> polygon {};
            const std::size_t count = ClipNear(corners, polygon);
            // A tile wholly in front of the near plane comes back without corners. Those that
            // remain have w of about kNearW or more, so the divide below never meets zero.
            if (count < 3)
                continue;
            // A tile is dropped only when every corner lies off the screen on the same side.
            int left = 0, right = 0, above = 0, below = 0;
            std::array<platform::TLVertex, kMaxPolygon> out {};
            const std::uint32_t colour = TileColour(*tile);
            for (std::size_t i = 0; i < count; ++i) {
                const float w = polygon[i][3];
                out[i] = { polygon[i][0] / w, polygon[i][1] / w, polygon[i][2] / w, 1.0f, colour, 0, 0, 0 };
                left += out[i].x < 0;
                right += out[i].x > width;
                above += out[i].y < 0;
                below += out[i].y > height;
            }
            const int n = static_cast<int>(count);
            if (left == n || right == n || above == n || below == n)
                continue;
            // At most 1280 vertices exist, so the index fits 16 bits.
            const auto first = static_cast<std::uint16_t>(vertices_.size());
            vertices_.insert(vertices_.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
            // A fan from the first corner, valid because a cut square stays convex: five corners
            // give the triangles 0-1-2, 0-2-3 and 0-3-4.
            for (std::size_t i = 1; i + 1 < count; ++i) {
                indices_.push_back(first);
                indices_.push_back(static_cast<std::uint16_t>(first + i));
                indices_.push_back(static_cast<std::uint16_t>(first + i + 1));
            }
            ++kept;
        }
    }
    return kept;
}

void MazeFloor::Draw(engine::DrawContext& context)
{
    // Without a device, or when no tile is kept, nothing of the floor is drawn, but the children
    // still are.
    platform::Device3D* device = engine::TheDevice();
    if (device) {
        device->SetTransform(platform::TransformState::World, platform::Matrix4::Identity());
        platform::Matrix4 view;
        platform::Matrix4 projection;
        device->GetTransform(platform::TransformState::View, view);
        device->GetTransform(platform::TransformState::Projection, projection);
        engine::Matrix v;
        engine::Matrix p;
        v.m = view.m;
        p.m = projection.m;
        const engine::Screen& screen = engine::TheScreen();
        const auto w = static_cast<float>(screen.width);
        const auto h = static_cast<float>(screen.height);
        if (DrawTiles(v * p * ScreenMap(w, h), w, h) > 0) {
            using platform::RenderState;
            constexpr RenderState kKept[] = { RenderState::ZEnable, RenderState::ZWriteEnable,
                RenderState::SpecularEnable, RenderState::ShadeMode };
            std::array<std::uint32_t, std::size(kKept)> saved {};
            // Read before the changes below and written back after the draw, so that the objects
            // drawn later get their depth test and shading as they were.
            for (std::size_t i = 0; i < saved.size(); ++i)
                device->GetRenderState(kKept[i], saved[i]);
            device->SetRenderState(RenderState::TextureHandle, 0);
            device->SetRenderState(RenderState::ZEnable, 0);
            device->SetRenderState(RenderState::ZWriteEnable, 0);
            device->SetRenderState(RenderState::SpecularEnable, 0);
            // All corners of a tile carry the same colour, so there is nothing to blend across it.
            device->SetRenderState(RenderState::ShadeMode, platform::shade::kFlat);
            const std::uint32_t result
                = device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, vertices_, indices_);
            // A failed draw is reported, then the states are restored all the same.
            if (result != 0)
                engine::ErrorBox::Show(
                    engine::ErrorBox::kStop, engine::ErrorBox::kOk, engine::FormatText(kDrawError, { GetName() }));
            for (std::size_t i = 0; i < saved.size(); ++i)
                device->SetRenderState(kKept[i], saved[i]);
        }
    }
    DrawChildren(context);
}

} // namespace game
