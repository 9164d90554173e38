#pragma once

#include "engine/render/SceneNode.h"

namespace engine {

// A node that only gathers children: drawing draws them (while enabled) with the context as it is,
// and its matrix is the identity. It has no class id of its own; what it collects is its
// subclasses' business.
class GroupNode : public RenderNode {
public:
    using RenderNode::RenderNode;
};

} // namespace engine
