/*
 * Keeps a model's keyframe nodes as one flat, owned table whose parent links are plain pointers
 * between its entries. Activate hands the cache routine its callbacks, so the nodes arrive either
 * through Load or through the X file reader, and Save writes them out again. A link is stored as
 * the parent's name, which works because a parent stands before its children in the table.
 * Teardown runs from the back of the table for the same reason.
 */
#include "engine/model/AnimKeys.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/model/AssetCache.h"
#include "engine/model/XAnimationReader.h"

namespace engine {

AnimKeys::AnimKeys(const char* folder, const char* fileName)
    : Resource("", folder, fileName)
{
}

void AnimKeys::CreateNodes(std::size_t count)
{
    // Children first, so that no node outlives the parent it is linked to.
    while (!nodes_.empty())
        nodes_.pop_back();
    for (std::size_t i = 0; i < count; ++i)
        nodes_.push_back(std::make_unique<KeyframeTransform>());
}

void AnimKeys::SetNodes(std::vector<std::unique_ptr<KeyframeTransform>> nodes)
{
    // Emptied through CreateNodes so that the old nodes go children first; a plain vector
    // assignment would leave the order of destruction to the library.
    CreateNodes(0);
    nodes_ = std::move(nodes);
}

void AnimKeys::Load(BinaryFile& file)
{
    if (file.GetFixedString(kTagField) != kTag) {
        SetError(kErrorWrongRecord);
        return;
    }
    const std::uint32_t count = file.GetU32();
    if (file.HasError() || count > kMaxNodes) {
        SetError(file.HasError() ? file.GetError() : kErrorWrongRecord);
        return;
    }
    std::vector<std::unique_ptr<KeyframeTransform>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        read.push_back(std::make_unique<KeyframeTransform>());
        KeyframeTransform& node = *read.back();
        node.Load(file);
        if (node.HasError()) {
            SetError(node.GetError());
            break;
        }
        if (file.GetU8() == 1) {
            const std::string parent = file.GetFixedString(kParentField);
            // Searching backwards makes a repeated name resolve to the nearest earlier node: after
            // A, B, A, a fourth node that names A hangs under entry 2, not entry 0. A name that
            // matches nothing adds no link.
            for (std::size_t j = i; j-- > 0;)
                if (read[j]->GetName() == parent) {
                    read[j]->AddChild(&node);
                    break;
                }
        }
        if (file.HasError()) {
            SetError(file.GetError());
            break;
        }
    }
    // The records were linked to one another while they were read, so unwanted ones are also
    // dropped from the back, children before parents.
    if (nodes_.empty())
        nodes_ = std::move(read);
    else
        while (!read.empty())
            read.pop_back();
}

void AnimKeys::Save(BinaryFile& file)
{
    file.PutFixedString(kTag, kTagField);
    file.PutU32(static_cast<std::uint32_t>(nodes_.size()));
    for (const auto& node : nodes_) {
        node->Save(file);
        const RenderNode* parent = node->Parent();
        file.PutU8(parent ? 1 : 0);
        if (parent)
            file.PutFixedString(parent->GetName(), kParentField);
    }
}

void AnimKeys::Activate()
{
    ActivateFromCache(*this,
        { kCacheExtension, kCacheTitle, [this](BinaryFile& file) { Load(file); },
            [this](const std::string& path) { ReadXAnimation(*this, path); }, [this] { return !nodes_.empty(); },
            [this](BinaryFile& file) { Save(file); } });
}

void AnimKeys::Deactivate()
{
    CreateNodes(0);
}

void AnimKeys::CopyFrom(const AnimKeys& other)
{
    CreateNodes(other.nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        nodes_[i]->CopyFrom(*other.nodes_[i]);
    // A second pass, because a link needs both of its ends to exist. The parent's position in the
    // other table is used as the position in this one, so both linked nodes belong to this table.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const RenderNode* parent = other.nodes_[i]->Parent();
        for (std::size_t j = 0; j < other.nodes_.size(); ++j)
            if (other.nodes_[j].get() == parent) {
                nodes_[j]->AddChild(nodes_[i].get());
                break;
            }
    }
}

} // namespace engine
