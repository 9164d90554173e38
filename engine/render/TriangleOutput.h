#pragma once

#include "engine/render/GroupNode.h"

#include <cstddef>

namespace engine {

// The scene's output node: draws a processing chain of mesh nodes straight through the device, one
// indexed triangle list of untransformed vertices per material group, with the device's current
// transform and lights.
class TriangleOutput : public GroupNode {
public:
    static constexpr ClassId kClassId = 0x2104;
    static constexpr const char* kName = "TriangleOutput";
    // The vertices of one group are built in a buffer of this size; a node with more is not drawn.
    static constexpr std::size_t kMaxVertices = 999;
    static constexpr const char* kDrawFailed = "Error: error drawing part through drawindexed  %s";

    explicit TriangleOutput(const char* name = kName);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // Draws every enabled node chained after `list` (the matrix is not used), applying a node's UV
    // animation to each group before its material is selected; then appends this node's own chain
    // to `list`'s. A failed draw, or a node too large for the buffer, shows the draw error box with
    // the node's name and drawing goes on.
    void Collect(SceneNode* list, Matrix matrix) override;
};

} // namespace engine
