/*
 * Rebuilds a stored object from its class id, ignoring the expected kind.
 */
#include "engine/core/ObjectFactory.h"

#include "engine/core/ClassRecord.h"

namespace engine {

Object* ObjectFactory(BinaryFile& file, ClassId)
{
    return ReadClassRecord(file, NewEngineObject);
}

} // namespace engine
