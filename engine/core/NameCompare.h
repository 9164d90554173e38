#pragma once

#include <string_view>

namespace engine {

// Whether two names are equal when the letters A to Z are compared without regard to case, as
// every name lookup of the engine compares them.
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace engine
