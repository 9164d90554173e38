#pragma once

#include <cstdint>

namespace engine {
class Button;
class CheckBox;
class kaMenu;
} // namespace engine

// Gadgets that the options and set-up screens share.
namespace frontend {

// The font of the set-up screens' labels and of the dialogs' texts.
inline constexpr const char* kLabelFontName = "BWFONT";

// The Back button at the bottom of a screen: nothing of its own at rest (the backdrop shows it),
// its highlighted and pressed pictures under the pointer.
engine::Button* MakeSetupBackButton();

// A binding slot of the gamepad and keyboard set-up at (x, y): a check box that shows the
// "rollover.bmp" frame only while it is checked, that is while its binding waits for a key or
// button.
engine::CheckBox* MakeBindingSlot(const char* name, std::int32_t x, std::int32_t y);

// While a set-up screen waits for a key or button no pointer shows: the current cursor is
// deactivated and the mouse has none.
void HidePointer();
// Draws the mouse's current cursor, if any, again: above texts drawn after the screen.
void DrawPointerAbove();

// The set-up screens' Back, once its click is taken over: saves the game preferences and returns
// to the options; under the pointer it sounds its roll. True when the screen was left.
bool LeaveSetupOnBack(engine::kaMenu& screen, engine::Button& back);

} // namespace frontend
