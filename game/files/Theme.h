#pragma once

#include "engine/core/Object.h"
#include "game/files/SoundKeys.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Where a theme is applied: the sound manager, the maze's music, the colour table of the coloured
// objects and the texture manager. The game world binds it to its own objects.
class ThemeTarget {
public:
    struct Track {
        std::string file;
        bool flag; // track flag of the play list
    };

    virtual ~ThemeTarget() = default;
    virtual void SetSoundFile(const char* key, const char* file) = 0;
    // The maze's play list, first track first.
    virtual void SetMusic(const std::vector<Track>& tracks) = 0;
    // Entry 8 of the colour table: the colour of unclaimed tiles, 0 to 1 a channel.
    virtual void SetNeutralColour(float red, float green, float blue) = 0;
    virtual void AddTexture(const char* file) = 0;
};

// A colour as the engine keeps it: red, green, blue and alpha bytes.
struct ThemeColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    bool operator==(const ThemeColour&) const = default;
};

// A maze's look and sound: backdrop, music, five action sounds, wall and overlay textures and three
// colours. Read from its binary cache in DATA\ or its comma-separated source in DATARAW\.
class Theme : public engine::Object {
public:
    static constexpr std::size_t kFileField = 13;
    static constexpr std::size_t kDescriptionField = 64;
    static constexpr std::size_t kTextures = 15;
    static constexpr std::size_t kBodySize = 453;
    static constexpr std::array<const char*, 5> kSoundKeys
        = { sound_key::kBreak, sound_key::kBuild, sound_key::kPush, sound_key::kWalk, sound_key::kRun };
    static constexpr const char* kSpeedTrack = "SpeedPUp.wav";

    using FileName = std::array<char, kFileField>;

    Theme() { Clear(); }

    // The source: only cells 3 and 7 of a line carry data.
    void ParseText(engine::File& file) override;
    // The 453-byte body. Text fields are ended within their width, and a body with a file name
    // that would leave its folder is refused (error word set, the theme cleared).
    void Load(engine::BinaryFile& file) override;
    void Save(engine::BinaryFile& file) override;

    // The cache in DATA\ when it exists, else the source in DATARAW\, which then writes the cache.
    // Errors go to the fatal file error box.
    void LoadByName(std::string_view fileName);
    void Apply(ThemeTarget& target) const;
    void Clear();

    FileName name {};
    std::array<char, kDescriptionField> description {};
    FileName backdrop {};
    FileName spareFile {};
    std::array<FileName, 3> music {};
    std::array<FileName, 5> sounds {}; // in the order of kSoundKeys
    FileName extraTrack {};
    std::array<FileName, kTextures> textures {};
    FileName slipperyOverlay {};
    FileName stickyOverlay {};
    std::array<ThemeColour, 3> colours {};
};

inline std::string_view Text(const Theme::FileName& field)
{
    return field.data();
}

} // namespace game
