#pragma once

#include <cstdint>
#include <functional>

namespace engine {

enum class MasterVolume { Effects, Music, Voice };

// What the main loop does for each held volume key (F2/F3 effects, F4/F5 music, F6/F7 voice,
// down or up by kVolumeKeyStep) once a frame; the sound manager installs its master volumes here.
inline constexpr float kVolumeKeyStep = 0.1f;
extern std::function<void(MasterVolume volume, float step)> VolumeKeyHook;

// Calls the hook for every volume key that is held, F2 to F7 in this order.
void HandleVolumeKeys(const std::function<bool(std::uint32_t virtualKey)>& isDown);

} // namespace engine
