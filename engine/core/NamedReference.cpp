/*
 * Stores a link to an object by name, so the target must already be in the list when the link is
 * read.
 */
#include "engine/core/NamedReference.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/kaListBaseSL.h"

namespace engine {

void SaveNamedReference(BinaryFile& file, Named* object)
{
    file.PutU8(object ? 1 : 0);
    // The qualified call writes just the name field, whatever the object's own class would save.
    if (object)
        object->Named::Save(file);
}

Object* LoadNamedReference(BinaryFile& file, const kaListBaseSL& list)
{
    if (file.GetU8() == 0)
        return nullptr;
    const std::string name = file.GetFixedString(Named::kNameField);
    if (file.HasError())
        return nullptr;
    return list.FindByName(name);
}

} // namespace engine
