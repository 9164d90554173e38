#pragma once

#include "engine/core/Named.h"

namespace engine {

class kaListBaseSL;

// A reference to a named object: one byte, 0 for none, else 1 and the object's 32-byte name.
void SaveNamedReference(BinaryFile& file, Named* object);
// The item of the stored name in the caller's list, or null when the reference is empty or the
// list holds no such name (the name has been read either way).
Object* LoadNamedReference(BinaryFile& file, const kaListBaseSL& list);

} // namespace engine
