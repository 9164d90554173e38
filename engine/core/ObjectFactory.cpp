#include "engine/core/ObjectFactory.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/Named.h"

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
    default:
        return nullptr;
    }
    object->Load(file);
    return object;
}

} // namespace engine
