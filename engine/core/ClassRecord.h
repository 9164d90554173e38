#pragma once

#include "engine/core/Object.h"

namespace engine {

// Stored objects nest (a 2D object holds its animations, a select its commands), so a file can
// nest records as deep as its length allows; past this depth a record is refused before the
// recursion can exhaust the stack.
inline constexpr int kMaxRecordNesting = 32;

// Reads one stored record: its class id (u16), then, for an id that `make` builds an object of,
// the record through that object's Load. Null, having read only the id, for id 0 (an absent
// object) and when the id cannot be read. An id that `make` does not know (null) sets
// kErrorFileInvalid on the file: the length of its record is unknown, so nothing after it can be
// read in step. A record nested deeper than kMaxRecordNesting sets kErrorFileInvalid too.
Object* ReadClassRecord(BinaryFile& file, Object* (*make)(ClassId id));

} // namespace engine
