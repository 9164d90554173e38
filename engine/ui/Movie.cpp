/*
 * Holds a movie's file name and two numbers that are stored but not acted on here. ParseText and
 * Load leave the object as it is once it has an error; Save makes no such test.
 */
#include "engine/ui/Movie.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"

#include <string>

namespace engine {

bool Movie::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Recipient::IsKindOf(id);
}

ClassId Movie::GetClassId() const
{
    return kClassId;
}

void Movie::ParseText(File& file)
{
    if (HasError())
        return;
    std::string name;
    file.ReadToken(name, true);
    SetFileName(name.c_str());
}

void Movie::Load(BinaryFile& file)
{
    if (HasError())
        return;
    attributes = file.GetU32();
    zoom = file.GetU32();
}

void Movie::Save(BinaryFile& file)
{
    file.PutU32(attributes);
    file.PutU32(zoom);
}

std::uint32_t Movie::Play()
{
    return 0;
}

} // namespace engine
