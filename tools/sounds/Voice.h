#pragma once

#include "tools/sounds/Synth.h"

#include <string_view>

namespace tools::sounds {

// A spoken-sounding line without words: syllables of a buzzing voice through two vowel formants.
// `speaker` is 'Z' (high and quick), 'K' (low and slow) or another letter (in between); the mood
// of `category` shapes the pitch (rising when excited, falling when hurt or beaten); `name` seeds
// the syllables, so every file says something different.
Wave Speak(char speaker, std::string_view category, std::string_view name);

} // namespace tools::sounds
