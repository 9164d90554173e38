#include "engine/core/ObjectFactory.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/Named.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"

namespace engine {

Object* ObjectFactory(BinaryFile& file, ClassId)
{
    const ClassId id = file.GetU16();
    if (file.HasError())
        return nullptr;
    Object* object = nullptr;
    switch (id) {
    case Named::kClassId:
        object = new Named();
        break;
    case Joystick::kClassId:
        object = new Joystick();
        break;
    case Mouse::kClassId:
        object = new Mouse();
        break;
    case Keyboard::kClassId:
        object = new Keyboard();
        break;
    case VJoystick::kClassId:
        object = new VJoystick();
        break;
    default:
        return nullptr;
    }
    object->Load(file);
    return object;
}

} // namespace engine
