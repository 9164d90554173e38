/*
 * Turns a stored class id into an object and lets that object read its own record, which may call
 * back here for nested records.
 */
#include "engine/core/ClassRecord.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"

namespace engine {

Object* ReadClassRecord(BinaryFile& file, Object* (*make)(ClassId id))
{
    const ClassId id = file.GetU16();
    if (file.HasError() || id == 0)
        return nullptr;
    if (file.NestingDepth() >= kMaxRecordNesting) {
        file.SetError(kErrorFileInvalid);
        return nullptr;
    }
    Object* object = make(id);
    if (!object) {
        file.SetError(kErrorFileInvalid);
        return nullptr;
    }
    const File::Nesting level(file);
    object->Load(file);
    // The object is returned even if Load failed, so the caller must also test the file's error
    // word.
    return object;
}

} // namespace engine
