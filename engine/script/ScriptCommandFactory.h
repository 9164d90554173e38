#pragma once

#include "engine/core/Object.h"

namespace engine {

class Command;

// Reads a stored command: its class id (u16), then, for an id of a command class, a new command
// reads its record. Null for id 0, for ids that name no command and on failure; commands nested
// deeper than the factory allows (selects inside selects) set kErrorFileInvalid.
Command* ScriptCommandFactory(BinaryFile& file);
// The class id (0 for none), then the command's record.
void SaveCommand(BinaryFile& file, Command* command);

} // namespace engine
