#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Resource;

// The engine's singly linked list with a sentinel node. Items are never null; an owning list
// deletes its items when it is cleared or destroyed. The operations that visit every item take
// the next node before calling the item, so an item may leave the list during its own call.
class kaListBaseSL {
public:
    // The most items that a list in a binary file may claim.
    static constexpr std::uint32_t kMaxLoadCount = 65535;

    explicit kaListBaseSL(bool owning);
    virtual ~kaListBaseSL();
    kaListBaseSL(const kaListBaseSL&) = delete;
    kaListBaseSL& operator=(const kaListBaseSL&) = delete;

    // u32 count, then each item's class id, followed by its record only when the list owns it.
    virtual void Save(BinaryFile& file);
    virtual void ParseText(File& file);
    // u32 count (above kMaxLoadCount sets kErrorListTooLong on the file and reads nothing more),
    // then that many objects through ObjectFactory, each appended when built. An unknown class id
    // stops the list there with kErrorFileInvalid on the file.
    virtual void Load(BinaryFile& file);

    bool IsOwning() const { return owning_; }
    std::size_t Count() const;
    bool IsEmpty() const { return sentinel_.next == &sentinel_; }
    Object* Front() const { return sentinel_.next->item; }

    void Append(Object* item);
    void PushFront(Object* item);
    // Unlinks the first node that holds the item; false when none does.
    bool Remove(Object* item);
    // The first item, unlinked, or null when the list is empty.
    Object* PopFront();
    // Frees every node and keeps the items.
    void RemoveAll();
    // Deletes every item and frees every node.
    void DeleteAll();
    // DeleteAll for an owning list, else RemoveAll.
    void Clear();
    // Takes out every item that is not of the kind (IsKindOf), deleting it when the list owns it:
    // a list read from a file may hold any class the factory builds, and its owner casts the items.
    void RemoveItemsNotOfKind(ClassId kind);
    // Clears the list, loads it (Load), and keeps the items of the kind only.
    void LoadOfKind(BinaryFile& file, ClassId kind);

    // Each calls that operation of every item that has it, front to back.
    void UpdateAll();
    void ActivateAll();
    void DeactivateAll();
    void ReleaseDataAll();
    void RestoreDataAll();

    // The first item whose name equals the given one without regard to case; for lists whose
    // items are all named.
    Object* FindByName(std::string_view name) const;
    // Whether a node holds the item.
    bool Contains(const Object* item) const;

    // Calls fn(item) front to back; the next node is taken before each call.
    template <typename Fn> void ForEach(Fn fn)
    {
        for (Node* node = sentinel_.next; node->item;) {
            Node* next = node->next;
            fn(node->item);
            node = next;
        }
    }
    // Calls fn(item) front to back on a list that is only read.
    template <typename Fn> void ForEach(Fn fn) const
    {
        for (const Node* node = sentinel_.next; node->item; node = node->next)
            fn(static_cast<const Object*>(node->item));
    }

protected:
    // Calls a Resource operation (virtually) on every item that is a Resource.
    void ForEachResource(void (Resource::*operation)());
    // Reads `count` objects through the factory, stopping at the file's first error.
    void LoadItems(BinaryFile& file, std::uint32_t count);

private:
    struct Node {
        Node* next;
        Object* item;
    };

    Node sentinel_ { &sentinel_, nullptr };
    Node* tail_ = &sentinel_;
    bool owning_;
};

} // namespace engine
