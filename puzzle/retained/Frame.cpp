/*
 * Nodes of a scene tree, each with a scale, a rotation and a position that are combined afresh on
 * every query, so no cached matrix can go stale. Placement relative to another frame goes through
 * world space and back into the parent's space, and only the result is stored. A frame placed
 * relative to another therefore does not follow it afterwards. Moving walks the tree depth first,
 * with callbacks before and after the children.
 */
#include "puzzle/retained/Frame.h"

#include "puzzle/retained/Geometry.h"

#include <algorithm>

namespace puzzle::rm {

Frame& Frame::AddChild()
{
    children_.push_back(std::make_unique<Frame>());
    children_.back()->parent_ = this;
    return *children_.back();
}

void Frame::DeleteChild(Frame& child)
{
    // Erasing the owning pointer destroys the child with its whole subtree, so references to any
    // of those frames dangle afterwards.
    std::erase_if(children_, [&](const std::unique_ptr<Frame>& c) { return c.get() == &child; });
}

platform::Matrix4 Frame::LocalTransform() const
{
    // Points are row vectors, so the leftmost matrix acts first: scale, then rotation, then
    // translation. Another order would scale or turn the position too.
    return platform::Multiply(platform::Multiply(Scaling(scale_), rotation_), Translation(position_));
}

platform::Matrix4 Frame::WorldTransform() const
{
    platform::Matrix4 m = LocalTransform();
    // Each ancestor is multiplied on the right, since its transform applies after those below it.
    for (const Frame* f = parent_; f; f = f->parent_)
        m = platform::Multiply(m, f->LocalTransform());
    return m;
}

namespace {

// The transform from `reference`'s space into `frame`'s parent's space.
platform::Matrix4 ReferenceToParent(const Frame& frame, const Frame* reference)
{
    // The stored values are already in the parent's space, so both cases need only the identity.
    if (!reference || reference == frame.Parent())
        return {};
    const platform::Matrix4 parentWorld = frame.Parent() ? frame.Parent()->WorldTransform() : platform::Matrix4 {};
    const auto inverse = Inverse(parentWorld);
    // A parent flattened by a zero scale has no inverse; the identity then leaves the result in
    // world coordinates.
    return platform::Multiply(reference->WorldTransform(), inverse.value_or(platform::Matrix4 {}));
}

} // namespace

void Frame::SetPosition(const Frame* reference, const Vector3& position)
{
    position_ = TransformPoint(position, ReferenceToParent(*this, reference));
}

bool Frame::SetOrientation(const Frame* reference, const Vector3& direction, const Vector3& up)
{
    const platform::Matrix4 toParent = ReferenceToParent(*this, reference);
    // Directions ignore the translation part, so only the turn and scale between the spaces
    // matter; Orientation normalises the lengths.
    const auto rotation = Orientation(TransformDirection(direction, toParent), TransformDirection(up, toParent));
    if (!rotation)
        return false;
    rotation_ = *rotation;
    return true;
}

void Frame::SetScale(const Vector3& scale)
{
    scale_ = scale;
}

void Frame::AddVisual(std::shared_ptr<Visual> visual)
{
    if (visual)
        visuals_.push_back(std::move(visual));
}

void Frame::DeleteVisual(const Visual* visual)
{
    std::erase_if(visuals_, [&](const std::shared_ptr<Visual>& v) { return v.get() == visual; });
}

void Frame::AddMoveCallback(MoveCallback callback, CallbackOrder order)
{
    callbacks_.emplace_back(std::move(callback), order);
}

void Frame::Move(float delta)
{
    for (auto& [callback, order] : callbacks_)
        if (order == CallbackOrder::BeforeChildren)
            callback(*this, delta);
    // A callback may add or delete children: move those present at the start that are still there.
    std::vector<Frame*> children;
    for (const auto& child : children_)
        children.push_back(child.get());
    // The copied pointer is only compared until it is found among the present children, so a
    // deleted child is not dereferenced.
    for (Frame* child : children)
        if (std::any_of(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; }))
            child->Move(delta);
    for (auto& [callback, order] : callbacks_)
        if (order == CallbackOrder::AfterChildren)
            callback(*this, delta);
}

} // namespace puzzle::rm
