#pragma once

#include "platform/clock/Clock.h"
#include "platform/registry/RegistryStore.h"
#include "video/player/DebuggerText.h"
#include "video/player/PlayerPorts.h"

namespace video {

// What a player works with; every member outlives the player.
struct PlayerServices {
    platform::Clock& clock;
    platform::RegistryStore& registry;
    DebuggerText& debugger;
    PictureSource& source;
    PicturePoolPort& pool;
    ViewPort& view;
    AudioPort& audio;
};

} // namespace video
