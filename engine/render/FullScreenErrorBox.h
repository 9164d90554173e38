#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The error-box handler while the screen owns the display: shows the cursor, shows the box as the
// default handler does (with its answers and the end of the program on a stop box), and hides the
// cursor again.
int FullScreenErrorBox(std::uint32_t type, std::uint32_t flags, const std::string& text);

} // namespace engine
