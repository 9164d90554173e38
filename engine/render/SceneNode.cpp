/*
 * Maintains the node tree, draws it depth first and transforms chained meshes in place. Two
 * structures run through the same nodes: the tree of parent, child and sibling pointers, which
 * drawing follows while transform nodes stack their matrices in the context, and the processing
 * chain, which ResetLinks clears, AppendLink extends and TransformChain walks. Neither owns the
 * nodes it points to.
 */
#include "engine/render/SceneNode.h"

#include <array>

namespace engine {
namespace {

// What the geometry accessors of a node without geometry answer.
const std::array<Vector4, 1> kNoVectors {};
const std::array<TexCoord, 1> kNoTexCoords {};
const std::array<std::uint16_t, 4> kNoIndices {};

// The comparison is exact, so a matrix that is off by rounding is simply multiplied in. The fourth
// column is not compared; the matrix is taken to be affine.
bool IsPlainIdentity(const Matrix& m)
{
    return m[0][0] == 1.0f && m[1][1] == 1.0f && m[2][2] == 1.0f && m[0][1] == 0.0f && m[0][2] == 0.0f
        && m[1][0] == 0.0f && m[1][2] == 0.0f && m[2][0] == 0.0f && m[2][1] == 0.0f && m[3][0] == 0.0f
        && m[3][1] == 0.0f && m[3][2] == 0.0f;
}

} // namespace

void SceneNode::ResetLinks(std::uint32_t)
{
    link_ = nullptr;
    current_ = this;
}

// The index is ignored and the answer is not null, so a caller must go by GetVertexCount, which is
// 0 here, before reading records.
const Vector4* SceneNode::GetVertices(std::uint32_t) const
{
    return kNoVectors.data();
}

const Vector4* SceneNode::GetSourceVertices(std::uint32_t) const
{
    return kNoVectors.data();
}

const Vector4* SceneNode::GetNormals(std::uint32_t) const
{
    return kNoVectors.data();
}

const Vector4* SceneNode::GetSourceNormals(std::uint32_t) const
{
    return kNoVectors.data();
}

const TexCoord* SceneNode::GetTexCoords(std::uint32_t) const
{
    return kNoTexCoords.data();
}

const std::uint16_t* SceneNode::GetIndices(std::uint32_t, std::uint32_t) const
{
    return kNoIndices.data();
}

void SceneNode::AppendLink(SceneNode* node)
{
    if (!node)
        return;
    // A node that already has links of its own brings its whole chain along.
    SceneNode* last = this;
    while (last->link_)
        last = last->link_;
    // Linking the last node to itself would make an endless chain. Only the last one is compared,
    // so a node from earlier in the chain must not be passed.
    if (last != node)
        last->link_ = node;
}

RenderNode::RenderNode(const char* name)
    : Resource(name)
{
}

RenderNode::~RenderNode()
{
    if (parent_)
        parent_->RemoveChild(this);
    // Children are not deleted; each becomes a root without siblings. The next pointer is saved
    // first because the loop clears it in the child.
    for (RenderNode* child = firstChild_; child;) {
        RenderNode* next = child->next_;
        child->parent_ = nullptr;
        child->next_ = nullptr;
        child = next;
    }
}

void RenderNode::Draw(DrawContext& context)
{
    if (IsEnabled())
        DrawChildren(context);
}

void RenderNode::DrawChildren(DrawContext& context)
{
    for (RenderNode* child = firstChild_; child; child = child->next_)
        child->Draw(context);
}

RenderNode* RenderNode::AddChild(RenderNode* child)
{
    if (!firstChild_) {
        firstChild_ = child;
        child->parent_ = this;
    } else {
        firstChild_->AppendSibling(child);
    }
    return child;
}

// The node's own sibling link is kept as it is, so it should be out of any other tree before it is
// added.
void RenderNode::AppendSibling(RenderNode* node)
{
    RenderNode* last = this;
    while (last->next_)
        last = last->next_;
    last->next_ = node;
    node->parent_ = parent_;
}

bool RenderNode::RemoveChild(RenderNode* child)
{
    // `link` is the address of the pointer that leads to the child, so removing the first child
    // needs no special case.
    for (RenderNode** link = &firstChild_; *link; link = &(*link)->next_) {
        if (*link == child) {
            *link = child->next_;
            child->next_ = nullptr;
            child->parent_ = nullptr;
            return true;
        }
    }
    return false;
}

void TransformNode::Draw(DrawContext& context)
{
    if (!IsEnabled())
        return;
    // Mask and matrix are put back after the children, so siblings see the parent's values: 0x3F
    // ANDed with 0x0F gives 0x0F below this node and 0x3F again after it.
    const std::uint8_t planeMask = context.planeMask;
    context.planeMask &= GetPlaneMask();
    Matrix m;
    GetMatrix(m);
    if (IsPlainIdentity(m)) {
        DrawChildren(context);
    } else {
        const Matrix current = context.current;
        // The node's matrix stands on the left, so it applies to a row vector before the
        // transforms of its ancestors.
        context.current = m * current;
        DrawChildren(context);
        context.current = current;
    }
    context.planeMask = planeMask;
}

bool AnimateTransform::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Resource::IsKindOf(id);
}

ClassId AnimateTransform::GetClassId() const
{
    return kClassId;
}

// The walk starts at the first linked node, so this node's own geometry is not transformed.
void AnimateTransform::TransformChain(const Matrix& m)
{
    for (SceneNode* node = ProcessingLink(); node; node = node->ProcessingLink()) {
        const std::uint32_t count = node->GetVertexCount();
        // This skip also keeps the writes below away from the shared constant arrays that nodes
        // without geometry answer.
        if (count == 0)
            continue;
        // The current arrays are the node's working copies, rebuilt from the source ones each frame.
        auto* vertices = const_cast<Vector4*>(node->GetVertices(0));
        auto* normals = const_cast<Vector4*>(node->GetNormals(0));
        for (std::uint32_t i = 0; i < count; ++i) {
            // The copy is needed because all four results read the old components. A translation
            // row of (5, 0, 0, 1) takes (1, 2, 3, 1) to (6, 2, 3, 1).
            const Vector4 v = vertices[i];
            vertices[i] = { v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2],
                v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3] };
            // The translation row is left out, since a direction does not move, and w is kept.
            // There must be a normal for each vertex.
            const Vector4 n = normals[i];
            normals[i] = { n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0], n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1],
                n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2], n.w };
        }
    }
}

void AnimateTransform::TransformMeshes(SceneNode* output, const Matrix&)
{
    // The vertices are transformed before the chain is handed on, so the output node receives
    // finished positions; an empty chain passes null, which AppendLink ignores.
    TransformChain(matrix);
    if (output)
        output->AppendLink(ProcessingLink());
}

} // namespace engine
