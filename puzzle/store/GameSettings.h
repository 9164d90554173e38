#pragma once

#include "puzzle/store/ProfileStore.h"

#include <cstdint>

namespace puzzle {

// The section and value names of the program's settings in the profile.
inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kMusicValue[] = "Music";
inline constexpr char kPerspectiveValue[] = "Perspective";
inline constexpr char kMouseValue[] = "Mouse";
inline constexpr char kFlatValue[] = "Flat";
inline constexpr char kGemValue[] = "Gem";
inline constexpr char kFirstTimeValue[] = "FirstTime";

// Gem face-count levels: each level has its own gem mesh.
inline constexpr std::int32_t kMinGemLevel = 0;
inline constexpr std::int32_t kMaxGemLevel = 3;

// The settings as read at start-up; each is written back on its own as soon as it changes.
struct GameSettings {
    std::int32_t music = 1; // background music on
    std::int32_t perspective = 1; // perspective camera, else the almost parallel one
    std::int32_t mouse = 0; // draw the alternative pointer
    std::int32_t flat = 1; // flat shading of the gems, else Gouraud
    std::int32_t gem = 1; // gem face-count level
    std::int32_t firstTime = 1; // the About box is still to be shown once

    // Missing values take their defaults. The gem level indexes the gem meshes, so a stored
    // level outside 0..3 is brought back into that range.
    static GameSettings Read(const ProfileStore& profile);
};

} // namespace puzzle
