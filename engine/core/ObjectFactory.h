#pragma once

#include "engine/core/Object.h"

namespace engine {

// Reads a class id from the file and builds the engine object of that id, which then reads its
// own record. Null, having read only the id, for id 0 (an absent object) and when the id cannot be
// read. An id that no class here builds sets kErrorFileInvalid on the file: the length of its
// record is unknown, so nothing after it can be read in step. The expected kind is the caller's
// hint only. Records nested deeper than the factory allows set kErrorFileInvalid on the file.
Object* ObjectFactory(BinaryFile& file, ClassId expected);

} // namespace engine
