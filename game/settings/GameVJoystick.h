#pragma once

namespace engine {
class VJoystick;
}

namespace game {

// The game's virtual joystick, which the player control, the camera, the head-up display and the
// maze-play mode read. The controller records make it when they are first applied; null before.
extern engine::VJoystick* GameVJoystick;

// Deletes the virtual joystick (it leaves the device list) and clears the pointer.
void DeleteGameVJoystick();

} // namespace game
