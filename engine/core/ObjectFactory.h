#pragma once

#include "engine/core/Object.h"

namespace engine {

// Reads a class id from the file and builds the engine object of that id, which then reads its
// own record. Null, having read only the id, for id 0 (an absent object), for an id that no class
// here builds, and when the id cannot be read. The expected kind is the caller's hint only.
// Records nested deeper than the factory allows set kErrorFileInvalid on the file.
Object* ObjectFactory(BinaryFile& file, ClassId expected);

} // namespace engine
