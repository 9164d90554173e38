#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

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

// The two sets of sounds that the game application registers in turn, the interface set while
// the menus show and the in-game set while a maze is played: a key, its wave file, and its volume.
//
// To add a sound to a set: add it to its table here in the order of registration, and its file
// to the sound generator (tools/sounds).
struct TableSound {
    const char* key;
    const char* file;
    float volume;
    // True: the volume is set once the sound is loaded; false: before.
    bool volumeAfterLoad;
};

inline constexpr const char* kOvalSelect1 = "OVALSELECT1";
inline constexpr const char* kOvalSelect2 = "OVALSELECT2";
inline constexpr const char* kOvalRoll = "OVALROLL";
inline constexpr const char* kGoRoll = "GOROLL";
inline constexpr const char* kGoSelect = "GOSELECT";
inline constexpr const char* kBackSelect = "BACKSELECT";
inline constexpr const char* kBackRoll = "BACKROLL";
inline constexpr const char* kButtonRoll = "BUTTONROLL";
inline constexpr const char* kCamOn = "CAMON";
inline constexpr const char* kCamOff = "CAMOFF";
inline constexpr const char* kRadioSelect = "RADIOSELECT";
inline constexpr const char* kButtonSelect = "BUTTONSELECT";
inline constexpr const char* kDoorOpen = "DOOROPEN";
inline constexpr const char* kIncrement = "INCREMENT";
inline constexpr const char* kDecrement = "DECREMENT";
inline constexpr const char* kKeyClick = "KEYCLICK";
inline constexpr const char* kListArrow = "LISTARROW";
inline constexpr const char* kArrowSelect = "ARROWSELECT";
inline constexpr const char* kArrowRoll = "ARROWROLL";

// The sounds of the menus, in the order of their registration.
inline constexpr std::array<TableSound, 19> kInterfaceSounds = { {
    { kOvalSelect1, "ps02b020.wav", 100, false },
    { kOvalSelect2, "ps03b020.wav", 100, false },
    { kOvalRoll, "ps03b010.wav", 100, false },
    { kGoSelect, "gos.wav", 100, false },
    { kGoRoll, "goh.wav", 100, false },
    { kBackSelect, "backs.wav", 100, false },
    { kBackRoll, "backh.wav", 100, false },
    { kCamOn, "camon.wav", 100, false },
    { kCamOff, "camoff.wav", 100, false },
    { kListArrow, "ps29b000.wav", 100, false },
    { kButtonRoll, "ps04b010.wav", 100, false },
    { kButtonSelect, "ps04b020.wav", 100, false },
    { kArrowSelect, "arrow.wav", 100, false },
    { kArrowRoll, "arwroll.wav", 100, false },
    { kDoorOpen, "ps51b001.wav", 100, false },
    { kIncrement, "arrowup.wav", 100, false },
    { kDecrement, "arrowdn.wav", 100, false },
    { kRadioSelect, "radiobtn.wav", 100, false },
    { kKeyClick, "mfont.wav", 100, false },
} };

// The sounds of a maze being played, in the order of their registration.
inline constexpr std::array<TableSound, 12> kInGameSounds = { {
    { "PUSH", "Push.wav", 100, false },
    { "KSTEPL", "ZrbStepL.wav", 50, true },
    { "KSTEPR", "ZrbStepR.wav", 50, true },
    { "KJUMP", "nkjump.wav", 100, false },
    { "ZJUMP", "nzjump.wav", 100, false },
    { "SKID", "skid.wav", 100, false },
    { "HUDCLICK", "click2.wav", 100, false },
    { "CAMERA", "CamTogl.wav", 100, false },
    { "BOXBREAK", "pi30b050.wav", 85, false },
    { "VIALBREAK", "pi10b050.wav", 85, false },
    { "SPEEDBREAK", "pi10b051.wav", 100, false },
    { "SWISH", "K_DirSwi.wav", 85, false },
} };

// The file of an in-game sound's key; null for a key that the table does not have.
constexpr const char* InGameSoundFile(std::string_view key)
{
    const auto* found
        = std::ranges::find(kInGameSounds, key, [](const TableSound& sound) { return std::string_view(sound.key); });
    return found == kInGameSounds.end() ? nullptr : found->file;
}

// The menus' streamed music.
inline constexpr const char* kInterfaceMusic = "IntrfMus.wav";

} // namespace game
