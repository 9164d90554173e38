#pragma once

#include "engine/ui/gadget/Gadget2D.h"

#include <cstdint>
#include <string_view>

namespace engine {

// A gadget that owns a list of child gadgets, chained through their links, and passes the widget
// protocol on to them. It takes the focus itself only while none of its children has it.
class GadgetMgr : public Gadget2D {
public:
    static constexpr ClassId kClassId = 0x2200;

    GadgetMgr() = default;
    // Deletes every child, then (as a Gadget2D) the visual.
    ~GadgetMgr() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void ParseText(File&) override { }
    void Load(BinaryFile&) override { }
    void Save(BinaryFile&) override { }
    void Activate() override;
    void Deactivate() override;
    // The children head to tail, then the manager's own handling when no child is hovered.
    void Update() override;
    void ResetState() override;
    void Disable() override;
    void Enable() override;
    void ClearClick() override;
    void Render() override;

    // Appends the child and answers the new count.
    virtual std::uint32_t AddGadget(Gadget* child);
    virtual std::uint32_t AddGadgetFirst(Gadget* child);
    // Unlinks the child without deleting it.
    virtual void RemoveGadget(Gadget* child);
    virtual void DeleteGadgets();

    bool AnyClicked() const { return AnyHas(kClicked); }
    bool AnyHovered() const { return AnyHas(kHovered); }
    bool AnyRollOn() const { return AnyHas(kRollOnPending); }
    // The first child with exactly this name (case counts), or null.
    Gadget* FindGadget(std::string_view name) const;
    // The index of the child from the head, or -1.
    std::int32_t IndexOf(const Gadget* child) const;
    // The child at the index, or null.
    Gadget* At(std::uint32_t index) const;

    Gadget* Head() const { return head_; }
    Gadget* Tail() const { return tail_; }
    std::uint32_t Count() const { return count_; }

protected:
    // Calls fn(child) head to tail; the next child is taken before each call.
    template <typename Fn> void ForEachChild(Fn fn) const
    {
        for (Gadget* child = head_; child;) {
            Gadget* next = child->Next();
            fn(child);
            child = next;
        }
    }

private:
    bool AnyHas(std::uint8_t bits) const;

    Gadget* head_ = nullptr;
    Gadget* tail_ = nullptr;
    std::uint32_t count_ = 0;
};

} // namespace engine
