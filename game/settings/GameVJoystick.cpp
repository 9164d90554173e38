/*
 * Holds the one pointer to the virtual joystick and registers, while static objects are
 * initialised, a callback that deactivates and deletes it.
 */
#include "game/settings/GameVJoystick.h"

#include "engine/core/GlobalState.h"
#include "engine/input/VJoystick.h"

namespace game {

engine::VJoystick* GameVJoystick = nullptr;

namespace {
[[maybe_unused]] const bool kGameVJoystickRegistered
    = engine::globals::Register({ "GameVJoystick" }, [] { DeleteGameVJoystick(); });
} // namespace

void DeleteGameVJoystick()
{
    if (GameVJoystick)
        GameVJoystick->Deactivate();
    delete GameVJoystick;
    GameVJoystick = nullptr;
}

} // namespace game
