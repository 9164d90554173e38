#pragma once

#include "engine/core/kaListBaseSL.h"

namespace engine {

// A list of named objects found by name without regard to case. The default constructor makes a
// list that does not own its items and links it on NamedListChain, so that the application's
// teardown deactivates every item still in it.
class kaListNamedSL : public kaListBaseSL {
public:
    kaListNamedSL();
    // A list that is not on the chain, owning its items or not.
    explicit kaListNamedSL(bool owning);
    // Deactivates every item, clears, and leaves the chain.
    ~kaListNamedSL() override;

    // u32 count, then each item's class id and record.
    void Save(BinaryFile& file) override;
    // u32 count, then that many objects through ObjectFactory, each appended when built.
    void Load(BinaryFile& file) override;

    // The first named item whose name equals the given one without regard to case, or null.
    Object* Find(std::string_view name) const { return FindByName(name); }

    // The lists on the chain, newest first.
    static kaListNamedSL* ChainHead();
    kaListNamedSL* NextOnChain() const { return chainNext_; }

private:
    bool onChain_ = false;
    kaListNamedSL* chainNext_ = nullptr;
};

} // namespace engine
