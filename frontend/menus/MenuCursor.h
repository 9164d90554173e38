#pragma once

namespace engine {
class Cursor;
}

namespace frontend {

// The animated mouse cursor of every menu screen and in-game dialog: at rest it shows its first
// picture; over an enabled gadget it cycles through its seven pictures and back. The main menu's
// builder makes it; the game application deletes it at teardown.
extern engine::Cursor* MenuCursor;

// Makes MenuCursor (visible) unless it exists.
void MakeMenuCursor();
// The mouse's current cursor is deactivated, MenuCursor becomes the current one, is activated and
// shown. Nothing without a mouse or a menu cursor.
void SelectMenuCursor();
void DeleteMenuCursor();

} // namespace frontend
