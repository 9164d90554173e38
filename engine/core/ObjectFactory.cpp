#include "engine/core/ObjectFactory.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/Named.h"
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

namespace {

// Objects read lists of objects (a 2D object its animations, an animation its frames), so a file
// can nest records as deep as its length allows; past this depth it is refused before the
// recursion can exhaust the stack.
constexpr int kMaxNesting = 32;
int nesting = 0;

class NestingLevel {
public:
    NestingLevel() { ++nesting; }
    ~NestingLevel() { --nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

} // namespace

Object* ObjectFactory(BinaryFile& file, ClassId)
{
    const ClassId id = file.GetU16();
    if (file.HasError())
        return nullptr;
    if (nesting >= kMaxNesting) {
        file.SetError(kErrorFileInvalid);
        return nullptr;
    }
    const NestingLevel level;
    Object* object = nullptr;
    switch (id) {
    case 0:
        return nullptr;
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
    case IntegerVariable::kClassId:
        object = new IntegerVariable();
        break;
    case Script::kClassId:
        object = new Script();
        break;
    case Anim2D::kClassId:
        object = new Anim2D();
        break;
    case Cel2D::kClassId:
        object = new Cel2D();
        break;
    case Font::kClassId:
        object = new Font();
        break;
    case FontNumbers::kClassId:
        object = new FontNumbers();
        break;
    case Frame2D::kClassId:
        object = new Frame2D();
        break;
    case Movie::kClassId:
        object = new Movie();
        break;
    case Object2D::kClassId:
        object = new Object2D();
        break;
    case Sprite2D::kClassId:
        object = new Sprite2D();
        break;
    default:
        file.SetError(kErrorFileInvalid);
        return nullptr;
    }
    object->Load(file);
    return object;
}

} // namespace engine
