#pragma once

#include "engine/core/kaListNamedSL.h"

namespace engine {

// A named list whose owning flag the creator chooses; it is not on NamedListChain.
class kaListSL : public kaListNamedSL {
public:
    explicit kaListSL(bool owning)
        : kaListNamedSL(owning)
    {
    }
};

} // namespace engine
