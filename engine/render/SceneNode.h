#pragma once

#include "engine/core/Resource.h"
#include "engine/render/Matrix.h"
#include "engine/render/PipelineVertex.h"
#include "platform/d3d/Types3D.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Material;

// A texture coordinate pair as meshes keep them.
struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// What travels down the node tree while the world is drawn.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // From the node being drawn to the space the output nodes expect; transform nodes replace it
    // for their children and put it back afterwards.
    Matrix current = Matrix::Identity();
    // view x projection of the frame.
    Matrix viewProjection = Matrix::Identity();
    // Six bits at the start of the frame; every transform node ANDs its own mask in for its subtree.
    std::uint8_t planeMask = 0x3F;
    // Light with the viewport's lights, normals in world space.
    std::uint8_t lightFlag = 0;
    // The device transforms the vertices: output nodes set the world transform from `current`.
    std::uint8_t transformFlag = 0;
    // Set exactly when both flags are clear; `current` then already holds view x projection.
    std::uint8_t softwareFlag = 0;
};

// The node interface of every 3D node: the frame's processing chain and the accessors through
// which other code reads a node's geometry. This base answers empty geometry.
class SceneNode {
public:
    SceneNode() = default;
    virtual ~SceneNode() = default;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Processing link null, current node the node itself.
    virtual void ResetLinks(std::uint32_t unused);
    // Current and loaded positions and normals, from the first record wanted.
    virtual const Vector4* GetVertices(std::uint32_t first) const;
    virtual const Vector4* GetSourceVertices(std::uint32_t first) const;
    virtual const Vector4* GetNormals(std::uint32_t first) const;
    virtual const Vector4* GetSourceNormals(std::uint32_t first) const;
    virtual const TexCoord* GetTexCoords(std::uint32_t first) const;
    virtual const std::uint16_t* GetIndices(std::uint32_t group, std::uint32_t first) const;
    virtual std::uint32_t GetVertexCount() const { return 0; }
    virtual std::uint32_t GetIndexCount(std::uint32_t) const { return 0; }
    virtual std::uint32_t GetGroupCount() const { return 0; }
    virtual Material* GetMaterial(std::uint32_t) const { return nullptr; }
    // Before a group of the node is drawn: a node with a UV animation remaps the texture
    // coordinates of the group's vertices and attaches its frame's texture to the material.
    // Nothing for other nodes.
    virtual void AnimateUV(Material*, platform::Vertex*, std::size_t, const std::uint16_t*, std::size_t) { }
    virtual bool IsEnabled() const { return enabled_ != 0; }
    virtual void SetEnabled(std::uint8_t enabled) { enabled_ = enabled; }
    virtual void SetAttribute(float) { }
    virtual void FreeData() { }

    // Links the node at the end of this node's processing chain; null does nothing.
    void AppendLink(SceneNode* node);
    SceneNode* ProcessingLink() const { return link_; }
    SceneNode* CurrentNode() const { return current_; }

private:
    SceneNode* link_ = nullptr;
    SceneNode* current_ = this;
    std::uint8_t enabled_ = 1;
};

// A node with a place in the tree and a name: siblings in order, children, parent. Drawing draws
// the children in sibling order while the node is enabled.
class RenderNode : public SceneNode, public Resource {
public:
    static constexpr std::uint8_t kAllPlanes = 0x3F;

    explicit RenderNode(const char* name = nullptr);
    // Leaves the parent's children, so that no tree keeps a dangling node.
    ~RenderNode() override;

    virtual void Draw(DrawContext& context);
    // Hands geometry on to an output node; drawing does not use it.
    virtual void Collect(SceneNode* output, Matrix matrix) = 0;
    virtual void GetMatrix(Matrix& out) const { out.SetIdentity(); }
    virtual std::uint8_t GetPlaneMask() const { return planeMask_; }
    virtual void SetPlaneMask(std::uint8_t mask) { planeMask_ = mask; }

    // The child becomes the first child, or the last sibling of the children; answers the child.
    RenderNode* AddChild(RenderNode* child);
    // Links the node after the last sibling of this node's chain, with the chain's parent.
    void AppendSibling(RenderNode* node);
    // Takes a child out of this node's children (its sibling link and parent become null); false
    // when it is not a child of this node.
    bool RemoveChild(RenderNode* child);
    // Draws every child in sibling order.
    void DrawChildren(DrawContext& context);

    RenderNode* NextSibling() const { return next_; }
    RenderNode* FirstChild() const { return firstChild_; }
    RenderNode* Parent() const { return parent_; }

private:
    std::uint8_t planeMask_ = kAllPlanes;
    RenderNode* next_ = nullptr;
    RenderNode* firstChild_ = nullptr;
    RenderNode* parent_ = nullptr;
};

// A node whose matrix is multiplied into the current transform for its children.
class TransformNode : public RenderNode {
public:
    using RenderNode::RenderNode;

    // Disabled: nothing below. Otherwise the children are drawn with the plane mask ANDed with the
    // node's and, unless the matrix is the identity, with current = matrix x current.
    void Draw(DrawContext& context) override;
    void Collect(SceneNode*, Matrix) override { }
    void GetMatrix(Matrix& out) const override { out = matrix; }

    Matrix matrix = Matrix::Identity();
};

// The plain transform node: an object's root, the scene's world roots and its projection nodes.
class AnimateTransform : public TransformNode {
public:
    static constexpr ClassId kClassId = 0x2100;

    using TransformNode::TransformNode;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // Every mesh chained after this node gets its current vertices (all four components) through
    // the node's matrix and its current normals through the matrix's upper 3 x 3 part, in place;
    // then the chain is handed on to `output` when there is one. The matrix argument is not used.
    void TransformMeshes(SceneNode* output, const Matrix& unused);
    void Collect(SceneNode* list, Matrix matrix) override { TransformMeshes(list, matrix); }

protected:
    // The in-place transform of the chained meshes by `m`.
    void TransformChain(const Matrix& m);
};

} // namespace engine
