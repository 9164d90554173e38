/*
 * Draws a chain of scene nodes through the 3D device, one indexed triangle list per material
 * group. For each node, Collect gathers positions, normals and texture coordinates into a local
 * vertex buffer, lets the node animate the coordinates, selects the material and draws. Failures
 * are reported by node name and do not stop the loop.
 */
#include "engine/render/TriangleOutput.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenDevice3D.h"

#include <array>
#include <span>
#include <string>

namespace engine {
namespace {

void ReportDrawFailure(const SceneNode& node)
{
    // Only a RenderNode supplies a name here; for other nodes the message is shown with an empty
    // one.
    const auto* named = dynamic_cast<const RenderNode*>(&node);
    const std::string name = named ? std::string(named->GetName()) : std::string();
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(TriangleOutput::kDrawFailed, { name }));
}

} // namespace

TriangleOutput::TriangleOutput(const char* name)
    : GroupNode(name)
{
}

bool TriangleOutput::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Resource::IsKindOf(id);
}

ClassId TriangleOutput::GetClassId() const
{
    return kClassId;
}

void TriangleOutput::Collect(SceneNode* list, Matrix)
{
    platform::Device3D* device = TheDevice();
    std::array<platform::Vertex, kMaxVertices> buffer;
    // The walk starts at the link after the list head, so the head itself is not drawn.
    for (SceneNode* node = list ? list->ProcessingLink() : nullptr; node; node = node->ProcessingLink()) {
        if (!node->IsEnabled())
            continue;
        const std::uint32_t n = node->GetVertexCount();
        // A node with 999 vertices still fits; one with 1000 is reported and skipped before
        // anything is written to the buffer.
        if (n > kMaxVertices) {
            ReportDrawFailure(*node);
            continue;
        }
        const Vector4* positions = node->GetVertices(0);
        const Vector4* normals = node->GetNormals(0);
        const TexCoord* texCoords = node->GetTexCoords(0);
        for (std::uint32_t g = 0; g < node->GetGroupCount(); ++g) {
            const std::uint16_t* indices = node->GetIndices(g, 0);
            Material* material = node->GetMaterial(g);
            const std::uint32_t count = node->GetIndexCount(g);
            // Refilled for every group because AnimateUV gets the buffer to change; otherwise one
            // group's shifted coordinates would carry over into the next.
            for (std::uint32_t i = 0; i < n; ++i)
                buffer[i] = { positions[i].x, positions[i].y, positions[i].z, normals[i].x, normals[i].y, normals[i].z,
                    texCoords[i].u, texCoords[i].v };
            node->AnimateUV(material, buffer.data(), n, indices, count);
            // Tested after AnimateUV, so UV animation is still called when there is no device.
            if (!device)
                continue;
            // A group without a material is drawn with whatever state the device already has.
            if (material)
                material->Select(*device);
            if (device->DrawIndexedPrimitive(platform::PrimitiveType::TriangleList,
                    std::span<const platform::Vertex>(buffer.data(), n), std::span<const std::uint16_t>(indices, count))
                != 0)
                ReportDrawFailure(*node);
        }
    }
    // Appended after the loop, so this node's own chain is not drawn by this pass.
    if (list)
        list->AppendLink(ProcessingLink());
}

} // namespace engine
