/*
 * Gives an object a description, a short file name and a place in ResourceList. Activate adds one
 * entry and Deactivate takes one out, so the calls must be paired. The destructor also removes a
 * single entry.
 */
#include "engine/core/Resource.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/GlobalLists.h"

#include <algorithm>
#include <cstring>

namespace engine {

Resource::Resource(const char* name)
    : Base(name)
{
}

Resource::Resource(const char* name, const char* description, const char* fileName)
    : Base(name)
{
    SetDescription(description);
    SetFileName(fileName);
}

Resource::~Resource()
{
    // The class is named because derived parts are already destroyed at this point, so no override
    // could run.
    Resource::Deactivate();
}

bool Resource::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Base::IsKindOf(id);
}

ClassId Resource::GetClassId() const
{
    return kClassId;
}

void Resource::ParseText(File& file)
{
    if (!HasError())
        Base::ParseText(file);
}

void Resource::Load(BinaryFile& file)
{
    if (HasError())
        return;
    // The order mirrors Save: the Base record first, then the file name field.
    Base::Load(file);
    SetFileName(file.GetFixedString(kFileNameField).c_str());
}

void Resource::Save(BinaryFile& file)
{
    Base::Save(file);
    file.PutFixedString(GetFileName(), kFileNameField);
}

void Resource::Activate()
{
    ResourceList().PushFront(this);
}

void Resource::Deactivate()
{
    ResourceList().Remove(this);
}

void Resource::Restart() { }

void Resource::Suspend() { }

void Resource::ReleaseData() { }

void Resource::RestoreData() { }

void Resource::SetFileName(const char* name)
{
    // Clearing the whole field removes the rest of a longer old name and keeps a zero after the 12
    // characters that may be copied.
    fileName_.fill(0);
    if (name)
        std::memcpy(fileName_.data(), name, std::min(std::strlen(name), kFileNameField - 1));
}

void Resource::SetDescription(const char* text)
{
    if (text)
        description_ = text;
}

} // namespace engine
