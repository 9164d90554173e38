#pragma once

#include <cstdint>
#include <span>

namespace game {

// A sound that the game registers under a key: the key it is played by and its wave file in the
// audio folder.
struct SoundFile {
    const char* key;
    const char* file;
};

// The keys whose files a maze theme may replace, in the order of the theme's sound fields.
namespace sound_key {
inline constexpr const char* kBreak = "BREAK";
inline constexpr const char* kBuild = "BUILD";
inline constexpr const char* kPush = "PUSH";
inline constexpr const char* kWalk = "WALK";
inline constexpr const char* kRun = "RUN";
} // namespace sound_key

// The groups of sounds that maze pieces and power-ups register when they first need them; a group
// is registered when its first key is missing.
//
// To add a sound key: add it to its group here (or a new group beside these), and add its file to
// the sound generator (tools/sounds); the test game_tables checks that the generated audio folder's
// check lists every file named here.
inline constexpr SoundFile kSlipperySounds[] = {
    { "SLIPL", "OilStepL.wav" },
    { "SLIPR", "OilStepL.wav" },
    { "KSLIDE", "K_Slide.wav" },
    { "ZSLIDE", "Z_Slide.wav" },
};
inline constexpr SoundFile kStickySounds[] = { { "STICKL", "GluStepL.wav" }, { "STICKR", "GluStepL.wav" } };
inline constexpr SoundFile kFalseWallSounds[] = { { "FALSEWALL", "FalsWall.wav" } };
inline constexpr SoundFile kPortalSounds[] = { { "PORTALIN", "Port_In.wav" }, { "PORTALOUT", "Port_Out.wav" } };
inline constexpr SoundFile kColourCurseSounds[] = { { "CURSECOLORGRAB", "CrsClrGr.wav" } };
inline constexpr SoundFile kCameraCurseSounds[]
    = { { "CURSECAM", "CurseCam.wav" }, { "CURSECAMGRAB", "CrsCamGr.wav" } };
inline constexpr SoundFile kFreezeSounds[] = { { "FREEZE", "FrzeCurs.wav" } };
inline constexpr SoundFile kUnfreezeSounds[] = { { "UNFREEZE", "FrzCrEnd.wav" } };
inline constexpr SoundFile kBreakWallSounds[] = { { sound_key::kBreak, "brkwall.wav" } };
inline constexpr SoundFile kBuildWallSounds[] = { { sound_key::kBuild, "pw10a040.wav" } };
inline constexpr SoundFile kGrenadeSounds[] = {
    { "GRENIN", "TGH_In.wav" },
    { "GRENOUT", "TGH_Out.wav" },
    { "GRENFLY", "TGO_Fly.wav" },
    { "GRENHIT", "TGO_Hit.wav" },
};
inline constexpr SoundFile kZapSounds[] = { { "ZAPIN", "Zap_In.wav" }, { "ZAPOUT", "Zap_Out.wav" } };
inline constexpr SoundFile kSpoolSounds[] = { { "SPOOLIN", "BudH_In.wav" }, { "SPOOLOUT", "BudH_Out.wav" } };

} // namespace game
