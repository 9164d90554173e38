#pragma once

#include "engine/core/Object.h"

namespace engine {

class Command;

// Reads a stored command: its class id (u16), then, for an id of a command class, a new command
// reads its record (ReadClassRecord). Null for id 0 and on failure; an id that names no command
// refuses the file with kErrorFileInvalid, as do commands nested too deep (selects in selects).
Command* ScriptCommandFactory(BinaryFile& file);
// The class id (0 for none), then the command's record.
void SaveCommand(BinaryFile& file, Command* command);

} // namespace engine
