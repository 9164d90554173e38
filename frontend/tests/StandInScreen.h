#pragma once

#include "engine/core/Menu.h"

namespace frontend::test {

// A screen of the game's list that the tests stand in for: it notes its activations.
struct StandInScreen : engine::Menu {
    explicit StandInScreen(const char* name)
        : engine::Menu(name)
    {
    }
    void Activate() override { ++activations; }
    int activations = 0;
};

} // namespace frontend::test
