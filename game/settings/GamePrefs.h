#pragma once

#include "game/settings/ControllerConfig.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class BinaryFile;
}

namespace game {

// The player's settings for the whole installation: volumes, display choices, the player's name and
// two controller bindings, kept in SAVES\zatk.dat.
class GamePrefs {
public:
    static constexpr const char* kFileName = "zatk.dat";
    static constexpr const char* kTitle = "Z&K Game Preferences";
    static constexpr std::size_t kNameField = 13;
    static constexpr std::size_t kMaxNameLength = 8;
    static constexpr std::uint32_t kValid = 1;
    // The head-up display cycles its mode through 0 to 4.
    static constexpr std::uint32_t kMaxHudMode = 4;

    GamePrefs() { SetDefaults(); }
    virtual ~GamePrefs() = default;

    void SetDefaults();
    // Reads the body; stops after the valid word when it is not 1, and refuses (error word set,
    // nothing applied) a body whose name, bindings or display mode are out of range.
    virtual void Load(engine::BinaryFile& file);
    // Reads SAVES\zatk.dat; a missing file, or one whose valid word says it holds no settings, is
    // replaced by the defaults. A file that cannot be read is set aside under another name and
    // reported once, and the defaults are written in its place.
    virtual void LoadFile();
    virtual void Save(engine::BinaryFile& file) const;
    // Writes SAVES\zatk.dat through a temporary file, offering a retry on failure.
    virtual void SaveFile();

    std::string_view GetPlayerName() const { return playerName.data(); }
    void SetPlayerName(std::string_view name);

    std::uint32_t effectsVolume = 100;
    std::uint32_t voiceVolume = 75;
    std::uint32_t musicVolume = 30;
    std::uint8_t lowResolution = 0;
    std::uint32_t hudMode = 3;
    std::uint32_t cameraShot = 0;
    std::array<char, kNameField> playerName {};
    ControllerConfig controller1;
    ControllerConfig controller2;
    std::uint32_t valid = kValid;
};

// The program's one game preferences object.
GamePrefs& GamePreferences();

} // namespace game
