#pragma once

#include <string_view>

namespace engine {

// Fills TheDisplayOptions from the switches: the command line is split at every "/", and the
// first character of each piece, in either case, is a switch (1, L, M, S, W); anything else is
// ignored.
void ParseCommandLine(std::string_view commandLine);

} // namespace engine
