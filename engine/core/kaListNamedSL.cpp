/*
 * Links each default-constructed list at the head of one global chain and unlinks it in its
 * destructor, while a list built with an owning flag stays off it. Saving writes a record for
 * every item, owned or not, and loading reads the count and leaves the rest to LoadItems.
 */
#include "engine/core/kaListNamedSL.h"

#include "engine/core/BinaryFile.h"

namespace engine {
namespace {

kaListNamedSL* namedListChain = nullptr;

} // namespace

kaListNamedSL::kaListNamedSL()
    : kaListBaseSL(false)
    , onChain_(true)
    , chainNext_(namedListChain)
{
    namedListChain = this;
}

kaListNamedSL::kaListNamedSL(bool owning)
    : kaListBaseSL(owning)
{
}

kaListNamedSL::~kaListNamedSL()
{
    // Must come before Clear, which deletes the items of an owning list.
    DeactivateAll();
    Clear();
    // A destroyed list must not stay reachable from the chain.
    if (!onChain_)
        return;
    // Walking the address of each link lets the head and a later list be unlinked by the same
    // assignment.
    for (kaListNamedSL** link = &namedListChain; *link; link = &(*link)->chainNext_) {
        if (*link == this) {
            *link = chainNext_;
            break;
        }
    }
}

void kaListNamedSL::Save(BinaryFile& file)
{
    file.PutU32(static_cast<std::uint32_t>(Count()));
    ForEach([&](Object* item) {
        // The qualified call skips the item's override, so Object's own part goes out ahead of the
        // item's record.
        item->Object::Save(file);
        item->Save(file);
    });
}

void kaListNamedSL::Load(BinaryFile& file)
{
    LoadItems(file, file.GetU32());
}

kaListNamedSL* kaListNamedSL::ChainHead()
{
    return namedListChain;
}

} // namespace engine
