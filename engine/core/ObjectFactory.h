#pragma once

#include "engine/core/Object.h"

namespace engine {

// Reads a class id from the file and builds the engine object of that id, which then reads its
// own record (ReadClassRecord: id 0 gives null, an id that no class here builds refuses the file
// with kErrorFileInvalid). The expected kind is the caller's hint only.
Object* ObjectFactory(BinaryFile& file, ClassId expected);

// A new object of the class with that id, or null for an id that no engine class answers to. The
// class table names classes of every area of the engine, so the application layer supplies it
// (engine/app/ClassTable.cpp); the core only declares it.
Object* NewEngineObject(ClassId id);

} // namespace engine
