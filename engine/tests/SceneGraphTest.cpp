/*
 * Checks how render nodes are linked, reset and drawn, using nodes that write what happens to them
 * into a log shared by the test. A node has two separate sets of links: the parent and sibling
 * tree, which drawing and resetting walk, and a processing chain, which is appended to and cleared
 * on its own. Transform nodes change the draw context for what lies below them and put it back
 * afterwards. The order of the log entries is the main evidence.
 */
#include "engine/render/SceneGraph.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// A node that records its resets and draws into a shared log, with the context it saw.
class LoggingNode : public RenderNode {
public:
    LoggingNode(const char* name, std::vector<std::string>& log)
        : RenderNode(name)
        , log_(log)
    {
    }
    void ResetLinks(std::uint32_t unused) override
    {
        RenderNode::ResetLinks(unused);
        log_.push_back("reset " + std::string(GetName()));
    }
    // The context is copied before the base call, so seen and seenMask hold what the parent passed
    // down.
    void Draw(DrawContext& context) override
    {
        log_.push_back("draw " + std::string(GetName()));
        seen = context.current;
        seenMask = context.planeMask;
        RenderNode::Draw(context);
    }
    void Collect(SceneNode*, Matrix) override { }

    Matrix seen;
    std::uint8_t seenMask = 0;

private:
    // Held by reference, so the log must outlive the node; the tests declare it first for that
    // reason.
    std::vector<std::string>& log_;
};

// Walks the sibling chain from the first child and also checks that each child points back to this
// parent.
std::vector<std::string> Children(RenderNode& parent)
{
    std::vector<std::string> names;
    for (RenderNode* child = parent.FirstChild(); child; child = child->NextSibling()) {
        EXPECT_EQ(child->Parent(), &parent);
        names.emplace_back(child->GetName());
    }
    return names;
}

TEST(SceneGraph, WorldChildrenInOrder)
{
    std::vector<std::string> log;
    SceneGraph graph;
    LoggingNode a("A", log), b("B", log), c("C", log), stranger("S", log);
    graph.AddNode(&a);
    graph.AddNode(&b);
    graph.AddNode(&c);
    EXPECT_EQ(Children(graph.DynamicWorld()), (std::vector<std::string> { "A", "B", "C" }));
    graph.RemoveNode(&b);
    EXPECT_EQ(Children(graph.DynamicWorld()), (std::vector<std::string> { "A", "C" }));
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_EQ(b.NextSibling(), nullptr);
    // Removing a node that was never added, or one already removed, must leave the list as it was.
    graph.RemoveNode(&stranger);
    graph.RemoveNode(&b);
    EXPECT_EQ(Children(graph.DynamicWorld()), (std::vector<std::string> { "A", "C" }));
    // A node that is destroyed leaves the world with it.
    {
        LoggingNode d("D", log);
        graph.AddNode(&d);
    }
    EXPECT_EQ(Children(graph.DynamicWorld()), (std::vector<std::string> { "A", "C" }));
}

TEST(SceneGraph, ResetsChildrenBeforeParents)
{
    std::vector<std::string> log;
    SceneGraph graph;
    LoggingNode a("A", log), a1("A1", log), a2("A2", log), b("B", log);
    graph.AddNode(&a);
    graph.AddNode(&b);
    a.AddChild(&a1);
    a.AddChild(&a2);
    graph.ResetLinksAll();
    // Links are reset depth first: A's children in order, then A, then B, which has no children.
    EXPECT_EQ(log, (std::vector<std::string> { "reset A1", "reset A2", "reset A", "reset B" }));
}

TEST(SceneGraph, TransformNodesCarryTheirMatrixAndMask)
{
    std::vector<std::string> log;
    AnimateTransform root("Root");
    AnimateTransform moved("Moved");
    moved.matrix[3] = { 5, 0, 0, 1 };
    moved.SetPlaneMask(0x0F);
    LoggingNode inside("Inside", log), after("After", log);
    root.AddChild(&moved);
    root.AddChild(&after);
    moved.AddChild(&inside);

    DrawContext context;
    context.current[3] = { 0, 7, 0, 1 };
    root.Draw(context);
    // Below the moved node: its matrix applies first, then the current one; the mask is ANDed.
    EXPECT_EQ(inside.seen[3], (std::array<float, 4> { 5, 7, 0, 1 }));
    // The context starts with 0x3F, and 0x3F & 0x0F leaves 0x0F.
    EXPECT_EQ(inside.seenMask, 0x0F);
    // Beside it, the context is as it was.
    EXPECT_EQ(after.seen[3], (std::array<float, 4> { 0, 7, 0, 1 }));
    EXPECT_EQ(after.seenMask, 0x3F);
    // The caller's context is restored when Draw returns, which lets the second draw below reuse
    // it.
    EXPECT_EQ(context.planeMask, 0x3F);

    log.clear();
    moved.SetEnabled(0);
    root.Draw(context);
    // A disabled transform drops its whole subtree: Inside is not drawn although it was not
    // disabled itself.
    EXPECT_EQ(log, (std::vector<std::string> { "draw After" }));
    EXPECT_TRUE(moved.IsKindOf(0x2100));
    EXPECT_TRUE(moved.IsKindOf(0x2007));
}

TEST(SceneNode, ProcessingChainAndEmptyGeometry)
{
    std::vector<std::string> log;
    LoggingNode a("A", log), b("B", log), c("C", log);
    a.AppendLink(&b);
    a.AppendLink(&c);
    a.AppendLink(nullptr);
    a.AppendLink(&c); // already at the end: no loop is made
    EXPECT_EQ(a.ProcessingLink(), &b);
    // Appending to a node goes to the end of its chain, so the second call on a linked c behind b.
    EXPECT_EQ(b.ProcessingLink(), &c);
    EXPECT_EQ(c.ProcessingLink(), nullptr);
    a.ResetLinks(0);
    EXPECT_EQ(a.ProcessingLink(), nullptr);
    EXPECT_EQ(a.CurrentNode(), &a);
    EXPECT_EQ(a.GetVertexCount(), 0u);
    // A node without geometry still answers with a readable zero vertex and index, even for
    // position 5 of none.
    EXPECT_EQ(a.GetVertices(5)->x, 0.0f);
    EXPECT_EQ(a.GetIndices(0, 0)[0], 0);
    EXPECT_EQ(a.GetMaterial(0), nullptr);
    Matrix m;
    // One cell is spoiled first, so the comparison shows that GetMatrix overwrites what the matrix
    // held.
    m[0][1] = 3;
    a.GetMatrix(m);
    EXPECT_EQ(m, Matrix::Identity());
}

} // namespace
} // namespace engine
