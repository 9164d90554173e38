#pragma once

#include "engine/render/SceneNode.h"

#include <cstdint>
#include <vector>

namespace engine {

class AnimUVController;
class BinaryFile;

// One mesh part of a model: source and current positions and normals, texture coordinates, and
// groups of triangles that each draw with one material. Drawn through the device's transform and
// lighting, or through the engine's own transform, near-plane clipping and (in the rasteriser
// render mode) its 8-bit rasteriser. Meshes read from files share their materials by name.
class BRep : public RenderNode {
public:
    static constexpr ClassId kClassId = 0x2102;
    static constexpr const char* kTag = "B-Rep";
    static constexpr std::size_t kTagField = 32;
    // Counts are handled as 16-bit numbers when drawing.
    static constexpr std::uint32_t kMaxVertices = 65535;
    // No mesh of the game comes near this; a record that claims more is refused before anything
    // is allocated for it.
    static constexpr std::uint32_t kMaxGroups = 4096;
    static constexpr std::uint32_t kMaxGroupIndices = 3 * 200000;
    static constexpr const char* kBadGroupMaterial = "Error: GetMaterial() called with material_n > n_materials  %s";
    static constexpr const char* kBadGroupIndex
        = "Error: GetMaterialManagerIndex() called with material_n > n_materials  %s";
    static constexpr const char* kDrawFailed = "Error: error drawing part through drawindexed  %s";

    explicit BRep(const char* name = nullptr);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The record: tag, attribute, vertices, bounds, index runs and materials. A wrong tag, a count
    // beyond the limits, an index at or beyond the vertex count or a short file sets 0xE0070002
    // (the file's own error when it ran short) and leaves the mesh empty.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    void Activate() override { }
    void Deactivate() override { FreeData(); }
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }

    // The node side.
    void ResetLinks(std::uint32_t unused) override;
    const Vector4* GetVertices(std::uint32_t first) const override;
    const Vector4* GetSourceVertices(std::uint32_t first) const override;
    const Vector4* GetNormals(std::uint32_t first) const override;
    const Vector4* GetSourceNormals(std::uint32_t first) const override;
    const TexCoord* GetTexCoords(std::uint32_t first) const override;
    const std::uint16_t* GetIndices(std::uint32_t group, std::uint32_t first) const override;
    std::uint32_t GetVertexCount() const override { return vertexCount_; }
    std::uint32_t GetIndexCount(std::uint32_t group) const override;
    std::uint32_t GetGroupCount() const override { return static_cast<std::uint32_t>(groups_.size()); }
    // A group beyond the count shows its fatal box and answers null.
    Material* GetMaterial(std::uint32_t group) const override;
    AnimUVController* GetAnimUVController() const { return controller_; }
    // The part's UV animation, when it has one, plays on the group's vertices.
    void AnimateUV(Material* material, platform::Vertex* vertices, std::size_t vertexCount,
        const std::uint16_t* indices, std::size_t indexCount) override;
    void SetAttribute(float value) override { attribute_ = value; }
    float GetAttribute() const { return attribute_; }
    void FreeData() override;
    void Draw(DrawContext& context) override;
    void Collect(SceneNode* list, Matrix matrix) override;

    // Building.
    void AllocVertices(std::uint32_t count);
    void AllocGroups(std::uint32_t count);
    void AllocGroupIndices(std::uint32_t group, std::uint32_t count);
    std::uint16_t* GroupIndices(std::uint32_t group);
    void SetMaterialManagerIndex(std::uint32_t group, int index);
    int GetMaterialManagerIndex(std::uint32_t group) const;
    void SetMaterial(std::uint32_t group, Material* material);
    void CalcBounds();
    Vector4* SourceVertices() { return sourceVertices_.data(); }
    Vector4* SourceNormals() { return sourceNormals_.data(); }
    TexCoord* TexCoords() { return texCoords_.data(); }
    void SetAnimUVController(AnimUVController* controller) { controller_ = controller; }

    // A deep copy with materials of its own, so that the copy can be coloured on its own.
    void CopyFrom(const BRep& other);
    // Culled when the bounding box lies wholly outside one plane of the view; `allInside` when it
    // lies inside all of them.
    bool CullTest(const DrawContext& context, bool& allInside) const;

    const Vector4& BoundsMin() const { return boundsMin_; }
    const Vector4& BoundsMax() const { return boundsMax_; }

private:
    struct Group {
        Material* material = nullptr;
        std::vector<std::uint16_t> indices;
        int materialIndex = 0;
    };

    bool LoadBody(BinaryFile& file);
    void DrawByDevice(DrawContext& context);
    void DrawBySoftware(DrawContext& context, bool allInside);

    float attribute_ = 1.0f;
    std::uint32_t vertexCount_ = 0;
    std::vector<Vector4> sourceVertices_;
    std::vector<Vector4> vertices_;
    std::vector<Vector4> sourceNormals_;
    std::vector<Vector4> normals_;
    std::vector<TexCoord> texCoords_;
    std::vector<Group> groups_;
    AnimUVController* controller_ = nullptr;
    Vector4 boundsMin_ { 0.0f, 0.0f, 0.0f, 1.0f };
    Vector4 boundsMax_ { 0.0f, 0.0f, 0.0f, 1.0f };
};

} // namespace engine
