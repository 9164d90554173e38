#pragma once

#include "engine/core/Object.h"

namespace engine {

// Reads a class id from the file and builds the engine object of that id, which then reads its
// own record (ReadClassRecord: id 0 gives null, an id that no class here builds refuses the file
// with kErrorFileInvalid). The expected kind is the caller's hint only.
Object* ObjectFactory(BinaryFile& file, ClassId expected);

} // namespace engine
