#pragma once

#include "engine/core/BinaryFile.h"

#include <functional>
#include <string_view>

namespace game {

// Writes a binary file so that a failure never loses the previous one: the container and the body
// go to a temporary file beside it, which is renamed over the old file only when everything was
// written. False on failure, with the error in the file's error word and the old file untouched.
bool WriteReplacing(engine::BinaryFile& file, const char* folder, const char* name, std::string_view title,
    const std::function<void(engine::BinaryFile&)>& writeBody);

} // namespace game
