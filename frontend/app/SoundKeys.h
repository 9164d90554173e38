#pragma once

#include <array>

namespace frontend::sounds {

// A registered sound: its key, its wave file in the audio folder, and its volume.
struct SoundEntry {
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
inline constexpr const char* kBackSelect = "BACKSELECT";
inline constexpr const char* kBackRoll = "BACKROLL";
inline constexpr const char* kButtonRoll = "BUTTONROLL";
inline constexpr const char* kButtonSelect = "BUTTONSELECT";

// The sounds of the menus, in the order of their registration.
inline constexpr std::array<SoundEntry, 19> kInterfaceSounds = { {
    { kOvalSelect1, "ps02b020.wav", 100, false },
    { kOvalSelect2, "ps03b020.wav", 100, false },
    { kOvalRoll, "ps03b010.wav", 100, false },
    { "GOSELECT", "gos.wav", 100, false },
    { kGoRoll, "goh.wav", 100, false },
    { kBackSelect, "backs.wav", 100, false },
    { kBackRoll, "backh.wav", 100, false },
    { "CAMON", "camon.wav", 100, false },
    { "CAMOFF", "camoff.wav", 100, false },
    { "LISTARROW", "ps29b000.wav", 100, false },
    { kButtonRoll, "ps04b010.wav", 100, false },
    { kButtonSelect, "ps04b020.wav", 100, false },
    { "ARROWSELECT", "arrow.wav", 100, false },
    { "ARROWROLL", "arwroll.wav", 100, false },
    { "DOOROPEN", "ps51b001.wav", 100, false },
    { "INCREMENT", "arrowup.wav", 100, false },
    { "DECREMENT", "arrowdn.wav", 100, false },
    { "RADIOSELECT", "radiobtn.wav", 100, false },
    { "KEYCLICK", "mfont.wav", 100, false },
} };

// The sounds of a maze being played, in the order of their registration.
inline constexpr std::array<SoundEntry, 12> kInGameSounds = { {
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

// The menus' streamed music.
inline constexpr const char* kInterfaceMusic = "IntrfMus.wav";

} // namespace frontend::sounds
