#include "engine/input/JoystickTable.h"

namespace engine {

JoystickTable TheJoystickTable;

} // namespace engine
