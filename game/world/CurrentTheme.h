#pragma once

#include <cstddef>
#include <string>

namespace game {

class Theme;

// The theme of the maze being played: made by the level build, gone after the teardown.
extern const Theme* CurrentTheme;

// The theme's texture n (1 to 15) as a file name, empty when there is no theme or no such texture.
std::string ThemeTexture(std::size_t n);

} // namespace game
