#pragma once

#include "game/maze/LevelPieces.h"

namespace game {

// The sound groups that maze pieces need; a group is registered when its first key is missing.
inline constexpr SoundFile kSlipperySounds[] = {
    { "SLIPL", "OilStepL.wav" },
    { "SLIPR", "OilStepL.wav" },
    { "KSLIDE", "K_Slide.wav" },
    { "ZSLIDE", "Z_Slide.wav" },
};
inline constexpr SoundFile kStickySounds[] = { { "STICKL", "GluStepL.wav" }, { "STICKR", "GluStepL.wav" } };
inline constexpr SoundFile kFalseWallSounds[] = { { "FALSEWALL", "FalsWall.wav" } };
inline constexpr SoundFile kPortalSounds[] = { { "PORTALIN", "Port_In.wav" }, { "PORTALOUT", "Port_Out.wav" } };

// The wall kind of a false wall.
inline constexpr std::uint16_t kFalseWallKind = 3;

} // namespace game
