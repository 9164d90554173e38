/*
 * Turns a class id into a new, default-constructed object of that class, so that a reader which
 * knows just the id can create the object before filling it. The switch compares exact ids and
 * does not consult IsKindOf, so a derived class needs its own case.
 */
#include "engine/core/Named.h"
#include "engine/core/ObjectFactory.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/VJoystick.h"
#include "engine/script/Script.h"
#include "engine/script/Variable.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/FontNumbers.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/Movie.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/Sprite2D.h"

namespace engine {

// The classes that binary files store by id, from every area of the engine.
Object* NewEngineObject(ClassId id)
{
    // Two classes with the same id would be duplicate case labels and fail to compile. Each object
    // comes from plain new, and nothing here keeps a pointer to it.
    switch (id) {
    case Named::kClassId:
        return new Named();
    case Joystick::kClassId:
        return new Joystick();
    case Mouse::kClassId:
        return new Mouse();
    case Keyboard::kClassId:
        return new Keyboard();
    case VJoystick::kClassId:
        return new VJoystick();
    case IntegerVariable::kClassId:
        return new IntegerVariable();
    case Script::kClassId:
        return new Script();
    case Anim2D::kClassId:
        return new Anim2D();
    case Cel2D::kClassId:
        return new Cel2D();
    case Font::kClassId:
        return new Font();
    case FontNumbers::kClassId:
        return new FontNumbers();
    case Frame2D::kClassId:
        return new Frame2D();
    case Movie::kClassId:
        return new Movie();
    case Object2D::kClassId:
        return new Object2D();
    case Sprite2D::kClassId:
        return new Sprite2D();
    // An id without a case gives null, which the caller has to test before use.
    default:
        return nullptr;
    }
}

} // namespace engine
