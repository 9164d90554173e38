/*
 * Keeps the two root nodes and resets the links of everything below them. The roots belong to the
 * graph, while nodes hung in the world are only linked and must be freed by others.
 */
#include "engine/render/SceneGraph.h"

namespace engine {
namespace {

void ResetLinksRecursive(RenderNode* node)
{
    for (; node; node = node->NextSibling()) {
        // Recursion goes down and the loop goes sideways, so stack use grows with the depth of the
        // tree, not with the number of siblings.
        ResetLinksRecursive(node->FirstChild());
        node->ResetLinks(0);
    }
}

} // namespace

SceneGraph::SceneGraph()
    : dynamicRoot_(std::make_unique<AnimateTransform>("DynamicRoot"))
    , dynamicWorld_(std::make_unique<AnimateTransform>("DynamicWorld"))
{
}

void SceneGraph::AddNode(RenderNode* node)
{
    if (node)
        dynamicWorld_->AddChild(node);
}

void SceneGraph::RemoveNode(RenderNode* node)
{
    if (node)
        dynamicWorld_->RemoveChild(node);
}

void SceneGraph::ResetLinksAll()
{
    ResetLinksRecursive(dynamicRoot_.get());
    ResetLinksRecursive(dynamicWorld_.get());
}

} // namespace engine
