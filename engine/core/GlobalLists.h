#pragma once

#include "engine/core/kaListNamedSL.h"
#include "engine/core/kaListSL.h"

namespace engine {

// Every activated Resource; does not own its items and lies on NamedListChain.
kaListNamedSL& ResourceList();
// Every activated Device, ticked once a frame by the main loop; owns its items.
kaListSL& DeviceList();
// Every screen and game mode, found by name; owns its items and is not on NamedListChain.
kaListNamedSL& ScreenList();

} // namespace engine
