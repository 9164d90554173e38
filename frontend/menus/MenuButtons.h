#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Button;
class SoundInstance;
} // namespace engine

namespace frontend {

// The Back and Go buttons that the menu screens share, and their keyed sounds. Neither shows a
// picture at rest (the backdrop shows it); they show their highlighted and pressed pictures, and
// Go its dimmed one where a screen dims it.
inline constexpr std::int32_t kBackGoX = 274;
inline constexpr std::int32_t kBackY = 401;
inline constexpr std::int32_t kGoY = 352;
inline constexpr const char* kGoSelect = "GOSELECT";
inline constexpr const char* kGoRoll = "GOROLL";

// "BackButton", placed at (274, y).
engine::Button* MakeBackButton(std::int32_t y = kBackY);
// "GoButton" at (0, 0), its pictures drawn at (274, y); with `dimmed` it has the dimmed picture.
engine::Button* MakeGoButton(std::int32_t y = kGoY, bool dimmed = true);

// A button's frame on a menu screen: when its click was taken over, the select sound plays (none
// for null), the click is cleared and the button rolled off, and the answer is true; otherwise the
// roll sound plays when the pointer has just rolled onto it.
bool TakeClick(engine::Button& button, const char* selectSound, const char* rollSound);
// The same for a button that acts in the frame of its press rather than in the update after it.
bool TakePress(engine::Button& button, const char* selectSound, const char* rollSound);

// Plays a sound of the game's sound table by its key, once, deleting itself after playing.
void PlayKey(const char* key);
// Plays a kept sound from its start; nothing for none.
void PlayFromStart(engine::SoundInstance* sound);
// A picture, sound or gadget name with a number put in (printf's %d forms).
std::string NumberedName(const char* pattern, int n);

} // namespace frontend
