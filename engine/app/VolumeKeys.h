#pragma once

#include <cstdint>
#include <functional>

namespace engine {

enum class MasterVolume { Effects, Music, Voice };

// What the main loop does for each held volume key (F2/F3 effects, F4/F5 music, F6/F7 voice,
// down or up by kVolumeKeyStep) once a frame: StepMasterVolume unless a program puts an observer
// in front of it.
inline constexpr float kVolumeKeyStep = 0.1f;
// Raises or lowers one master volume of the sound manager by one step.
void StepMasterVolume(MasterVolume volume, float step);
extern std::function<void(MasterVolume volume, float step)> VolumeKeyHook;

// Calls the hook for every volume key that is held, F2 to F7 in this order.
void HandleVolumeKeys(const std::function<bool(std::uint32_t scanCode)>& isDown);

} // namespace engine
