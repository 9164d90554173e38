/*
 * Collects quads into one group for each material and draws them along one of two paths, chosen by
 * the context's transformFlag. AddQuad stores each corner twice: as separate position, normal and
 * texture arrays for the software path, and as a packed vertex for the device path. The software
 * path lights, transforms, clips and projects a group, then either hands the finished vertices to
 * the device or fills triangles in the locked surface. Its scratch vectors are shared by the
 * groups, so one group must be finished before the next starts.
 */
#include "engine/tests/app/TestMesh.h"

#include "engine/app/ApplicationGlobals.h"
#include "engine/render/Material.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/SoftwareRasteriser.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexLighting.h"
#include "engine/render/VertexPipeline.h"

namespace engine {

// Groups are matched by material pointer. The returned reference lasts only until the next group
// is added, because push_back may move the groups.
TestMesh::Group& TestMesh::GroupOf(Material* material)
{
    for (Group& group : groups_)
        if (group.material == material)
            return group;
    groups_.push_back({});
    groups_.back().material = material;
    return groups_.back();
}

void TestMesh::AddQuad(
    Material* material, const Point& a, const Point& b, const Point& c, const Point& d, const Point& normal)
{
    Group& group = GroupOf(material);
    // Taken before the corners are pushed, so it is the index of corner a. Indices have 16 bits,
    // which lets one group address at most 65536 vertices, or 16384 quads.
    const auto first = static_cast<std::uint16_t>(group.positions.size());
    const Point corners[4] = { a, b, c, d };
    const TexCoord uv[4] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
    for (int i = 0; i < 4; ++i) {
        group.positions.push_back({ corners[i][0], corners[i][1], corners[i][2], 1.0f });
        group.normals.push_back({ normal[0], normal[1], normal[2], 0.0f });
        group.texCoords.push_back(uv[i]);
        group.deviceVertices.push_back({ corners[i][0], corners[i][1], corners[i][2], normal[0], normal[1], normal[2],
            uv[i].u, uv[i].v });
    }
    // Splits the quad along the diagonal a-c, keeping the winding of both triangles. The second
    // quad of a group has first = 4 and adds 4, 5, 6, 4, 6, 7.
    for (const int corner : { 0, 1, 2, 0, 2, 3 })
        group.indices.push_back(static_cast<std::uint16_t>(first + corner));
}

void TestMesh::Draw(DrawContext& context)
{
    // Returning here also skips the children, so disabling the mesh hides everything below it.
    if (!IsEnabled())
        return;
    if (context.transformFlag)
        DrawByDevice(context);
    else
        DrawBySoftware(context);
    DrawChildren(context);
}

void TestMesh::DrawByDevice(DrawContext& context)
{
    platform::Device3D* device = TheDevice();
    if (!device)
        return;
    SetDeviceTransform(platform::TransformState::World, context.current);
    for (Group& group : groups_) {
        group.material->Select(*device);
        device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, group.deviceVertices, group.indices);
    }
}

void TestMesh::DrawBySoftware(DrawContext& context)
{
    const Screen& screen = TheScreen();
    const bool rasteriser = RenderMode == kRenderRasteriser;
    const platform::LockedSurface& lock = screen.LockDescription();
    const RasterTarget target { lock.bits, lock.pitch, screen.width, screen.height };
    const ClipRect rect { 0, static_cast<float>(screen.height), static_cast<float>(screen.width), 0 };
    for (Group& group : groups_) {
        const std::size_t count = group.positions.size();
        const Vector4* positions = group.positions.data();
        // With softwareFlag set, the positions stay as stored and context.current alone takes them
        // to clip space further down. Otherwise they go to world space here and viewProjection
        // does the rest, so the two tests of the flag must agree.
        if (!context.softwareFlag) {
            world_.resize(count);
            TransformVectors4(context.current, count, positions, world_.data());
            positions = world_.data();
        }
        // Clipping appends at most two vertices a triangle and doubles the indices at most.
        vertices_.resize(count + 2 * group.indices.size() / 3);
        // For one quad, 4 vertices and 6 indices, this gives room for 4 + 2 * 6 / 3 = 8 vertices
        // and 12 indices.
        clipped_.resize(2 * group.indices.size());
        LightVertices(context, *group.material, count, positions, group.normals.data(), vertices_.data());
        for (std::size_t i = 0; i < count; ++i) {
            vertices_[i].tu = group.texCoords[i].u;
            vertices_[i].tv = group.texCoords[i].v;
        }
        TransformPoints(context.softwareFlag ? context.current : context.viewProjection, count, positions,
            vertices_.data());
        ClipBuffers buffers { vertices_.data(), count, vertices_.size(), group.indices.data(), group.indices.size(),
            clipped_.data(), clipped_.size() };
        // Clipping updates the counts in buffers and writes its triangles to clipped_. From here
        // on those counts hold, not the vector sizes, which are only capacities.
        ClipTrianglesNearPlane(buffers);
        if (buffers.indexCount == 0)
            continue;
        // Must follow the near clip, as the perspective divide breaks down for points at or behind
        // the eye.
        ProjectToScreen(buffers.vertexCount, vertices_.data(), screen.width, screen.height);
        if (!rasteriser) {
            if (platform::Device3D* device = TheDevice()) {
                transformed_.clear();
                for (std::size_t i = 0; i < buffers.vertexCount; ++i) {
                    const PipelineVertex& v = vertices_[i];
                    transformed_.push_back({ v.x, v.y, v.z, v.w, v.colour, v.specular, v.tu, v.tv });
                }
                group.material->Select(*device);
                device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, transformed_,
                    { clipped_.data(), buffers.indexCount });
            }
            continue;
        }
        const Texture* texture = group.material->texture;
        const TextureImage image = texture ? texture->Image() : TextureImage {};
        for (std::size_t t = 0; t + 2 < buffers.indexCount; t += 3) {
            PipelineVertex triangle[3] = { vertices_[clipped_[t]], vertices_[clipped_[t + 1]], vertices_[clipped_[t + 2]] };
            // Twice the signed area of the triangle on the screen; its sign gives the winding.
            // Corners (0,0), (1,0), (0,1) give 1 and are dropped, while swapping the last two
            // gives -1 and draws.
            const float cross = (triangle[1].x - triangle[0].x) * (triangle[2].y - triangle[0].y)
                - (triangle[2].x - triangle[0].x) * (triangle[1].y - triangle[0].y);
            if (cross > 0)
                continue;
            PipelineVertex polygon[kMaxClipOutput];
            // An image without bits, as for a material with no texture, takes the flat clip and
            // fill. The same test must pick both, so that the texture coordinates are clipped
            // whenever they are used.
            const std::size_t corners
                = image.bits ? ClipPolygonTextured(rect, polygon, triangle, 3) : ClipPolygon(rect, polygon, triangle, 3);
            if (corners < 3)
                continue;
            if (image.bits)
                FillPolygonTexturedZ(target, polygon, corners, image);
            else
                FillPolygonFlatZ(target, polygon, corners);
        }
    }
}

} // namespace engine
