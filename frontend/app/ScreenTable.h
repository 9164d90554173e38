#pragma once

namespace engine {
class Menu;
}

namespace frontend {

// A new screen of that name, or null while the game has no such screen yet.
engine::Menu* MakeScreen(const char* name);

} // namespace frontend
