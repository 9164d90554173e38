#pragma once

#include "engine/core/Resource.h"
#include "engine/model/KeyframeTransform.h"

#include <memory>
#include <vector>

namespace engine {

// The animation of one 3D object's model: a keyframe node per Frame of its X file, linked as the
// frames nest, each naming the mesh part that hangs under it. Read from the X file or from the
// binary cache (".kaa") beside it.
class AnimKeys : public Resource {
public:
    static constexpr const char* kTag = "AnimKeys";
    static constexpr std::size_t kTagField = 32;
    static constexpr std::size_t kParentField = 32;
    static constexpr const char* kCacheTitle = "Tessaron Binary Animation File";
    static constexpr std::string_view kCacheExtension = ".kaa";
    // More nodes than any model has; a record that claims more is refused.
    static constexpr std::uint32_t kMaxNodes = 4096;

    AnimKeys(const char* folder, const char* fileName);

    // The body: tag, node count, then each node's record, its parent flag and parent name; a node
    // is linked under the nearest earlier node of that name. An animation that already has nodes
    // reads the records and drops them, so that the file stays in step, and keeps its own.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    void Activate() override;
    void Deactivate() override;
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }

    // Copies of the other's nodes, linked among themselves as the other's are; links that lead
    // outside the other's table stay empty.
    void CopyFrom(const AnimKeys& other);
    // Replaces the nodes with `count` empty ones.
    void CreateNodes(std::size_t count);
    // Replaces the nodes (parents before their children).
    void SetNodes(std::vector<std::unique_ptr<KeyframeTransform>> nodes);

    std::size_t NodeCount() const { return nodes_.size(); }
    KeyframeTransform* Node(std::size_t i) const { return i < nodes_.size() ? nodes_[i].get() : nullptr; }

private:
    std::vector<std::unique_ptr<KeyframeTransform>> nodes_;
};

} // namespace engine
