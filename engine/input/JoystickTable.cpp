/*
 * Defines the program's one joystick table and registers it by name during static initialization.
 */
#include "engine/input/JoystickTable.h"

#include "engine/core/GlobalState.h"

namespace engine {

JoystickTable TheJoystickTable;

namespace {
[[maybe_unused]] const bool kJoystickTableRegistered = globals::RegisterValue("TheJoystickTable", TheJoystickTable);
} // namespace

} // namespace engine
