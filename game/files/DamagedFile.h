#pragma once

#include "engine/core/BinaryFile.h"

#include <string>

namespace game {

// A save file that cannot be read (cut short, empty, of another kind or a newer version, with
// values out of range, a folder or a pipe in its place) is set aside under another name in its
// folder, so that nothing the player had is destroyed, and the player is told once: which file,
// in which folder, why, and under which name it was kept. The caller goes on with its defaults,
// and its next save writes a good file in its place. Answers the name the file was kept under
// (empty when it could not be moved: the box says so).
std::string SetAsideDamaged(engine::BinaryFile& file, const char* folder, const char* name);

} // namespace game
