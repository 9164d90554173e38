/*
 * Implements a singly linked list of object pointers that closes on its own sentinel: the last
 * node points back to it, and a walk stops at a null item. tail_ names the last node, or the
 * sentinel when the list is empty, so Append needs no walk. The owning_ flag decides whether
 * clearing and filtering delete the items and whether Save writes their contents. Loading builds
 * items through ObjectFactory and appends them, which keeps the saved order.
 */
#include "engine/core/kaListBaseSL.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/Device.h"
#include "engine/core/ObjectFactory.h"
#include "platform/text/AsciiCase.h"

namespace engine {

kaListBaseSL::kaListBaseSL(bool owning)
    : owning_(owning)
{
}

kaListBaseSL::~kaListBaseSL()
{
    Clear();
}

void kaListBaseSL::Save(BinaryFile& file)
{
    file.PutU32(static_cast<std::uint32_t>(Count()));
    ForEach([&](Object* item) {
        // This qualified call writes just the class id. The item's own record follows only in an
        // owning list.
        item->Object::Save(file);
        if (owning_)
            item->Save(file);
    });
}

void kaListBaseSL::ParseText(File&) { }

void kaListBaseSL::Load(BinaryFile& file)
{
    const std::uint32_t count = file.GetU32();
    if (count == 0)
        return;
    // The count comes from the file, so it is bounded before an item is built.
    if (count > kMaxLoadCount) {
        file.SetError(kErrorListTooLong);
        return;
    }
    LoadItems(file, count);
}

void kaListBaseSL::LoadItems(BinaryFile& file, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count && !file.HasError(); ++i) {
        // A null from the factory adds nothing, so the list can end up shorter than the stored
        // count.
        if (Object* item = ObjectFactory(file, Object::kClassId))
            Append(item);
    }
}

void kaListBaseSL::RemoveItemsNotOfKind(ClassId kind)
{
    ForEach([this, kind](Object* item) {
        if (item->IsKindOf(kind))
            return;
        // Unlinked before the delete, so this node never holds a dead pointer. The walk must
        // tolerate losing the item it is visiting.
        Remove(item);
        if (owning_)
            delete item;
    });
}

void kaListBaseSL::LoadOfKind(BinaryFile& file, ClassId kind)
{
    // Load appends to whatever the list holds, so old items have to go first.
    Clear();
    Load(file);
    RemoveItemsNotOfKind(kind);
}

std::size_t kaListBaseSL::Count() const
{
    std::size_t count = 0;
    for (const Node* node = sentinel_.next; node->item; node = node->next)
        ++count;
    return count;
}

void kaListBaseSL::Append(Object* item)
{
    Node* node = new Node { &sentinel_, item };
    // In an empty list tail_ is the sentinel, so this same write sets the first node.
    tail_->next = node;
    tail_ = node;
}

void kaListBaseSL::PushFront(Object* item)
{
    Node* node = new Node { sentinel_.next, item };
    sentinel_.next = node;
    if (tail_ == &sentinel_)
        tail_ = node;
}

bool kaListBaseSL::Remove(Object* item)
{
    for (Node* prev = &sentinel_; prev->next->item; prev = prev->next) {
        Node* node = prev->next;
        if (node->item == item) {
            prev->next = node->next;
            // Removing the last node moves tail_ back; for a single item that is the sentinel, the
            // empty state again.
            if (tail_ == node)
                tail_ = prev;
            delete node;
            return true;
        }
    }
    return false;
}

Object* kaListBaseSL::PopFront()
{
    Object* item = Front();
    if (item)
        Remove(item);
    return item;
}

void kaListBaseSL::RemoveAll()
{
    while (!IsEmpty())
        PopFront();
}

void kaListBaseSL::DeleteAll()
{
    // Each item leaves the list before its destructor runs, so the destructor does not meet this
    // entry.
    while (Object* item = PopFront())
        delete item;
}

void kaListBaseSL::Clear()
{
    if (owning_)
        DeleteAll();
    else
        RemoveAll();
}

void kaListBaseSL::UpdateAll()
{
    ForEach([](Object* item) {
        if (auto* device = dynamic_cast<Device*>(item))
            device->Update();
    });
}

void kaListBaseSL::ForEachResource(void (Resource::*operation)())
{
    ForEach([operation](Object* item) {
        // A call through the member pointer still dispatches virtually, so the item's own override
        // runs.
        if (auto* resource = dynamic_cast<Resource*>(item))
            (resource->*operation)();
    });
}

void kaListBaseSL::ActivateAll()
{
    ForEachResource(&Resource::Activate);
}

void kaListBaseSL::DeactivateAll()
{
    ForEachResource(&Resource::Deactivate);
}

void kaListBaseSL::ReleaseDataAll()
{
    ForEachResource(&Resource::ReleaseData);
}

void kaListBaseSL::RestoreDataAll()
{
    ForEachResource(&Resource::RestoreData);
}

Object* kaListBaseSL::FindByName(std::string_view name) const
{
    for (const Node* node = sentinel_.next; node->item; node = node->next) {
        const auto* named = dynamic_cast<const Named*>(node->item);
        // Items without a name are passed over, and the first match wins when names repeat.
        if (named && platform::EqualsIgnoreCase(named->GetName(), name))
            return node->item;
    }
    return nullptr;
}

bool kaListBaseSL::Contains(const Object* item) const
{
    for (const Node* node = sentinel_.next; node->item; node = node->next) {
        if (node->item == item)
            return true;
    }
    return false;
}

} // namespace engine
