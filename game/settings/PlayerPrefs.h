#pragma once

#include <cstdint>
#include <string>

namespace engine {
class BinaryFile;
class File;
}

namespace game {

// What belongs to one named player: the chosen hero, the colour and the progress through the
// series, kept in SAVES\<name>.dat.
class PlayerPrefs {
public:
    static constexpr const char* kTitle = "Z&K Player Preferences";
    static constexpr std::size_t kMaxNameLength = 8;
    static constexpr std::uint8_t kZorby = 80;
    static constexpr std::uint8_t kKluft = 81;
    static constexpr std::uint8_t kMaxColour = 7;

    PlayerPrefs() { SetDefaults(); }
    virtual ~PlayerPrefs() = default;

    // One keyword line of the text form.
    virtual void ParseText(engine::File& file);
    // The 6-byte body; a body whose hero or colour is out of range is refused (error word set,
    // nothing changed).
    virtual void Load(engine::BinaryFile& file);
    // Reads the file of the game preferences' player name, creating it with the defaults for a
    // new player. A file that cannot be read is set aside under another name and reported once,
    // and the player starts from the defaults; a file that cannot be written ends the program in
    // the fatal error box.
    virtual void LoadFile();
    virtual void Save(engine::BinaryFile& file) const;
    // Writes the file through a temporary file; false when it could not be written.
    virtual bool SaveFile() const;

    void SetDefaults();
    void SetCharacter(std::uint8_t code) { character = code; }

    // The file name of a player: the name made safe and cut to 8 characters, then ".dat".
    static std::string FileNameFor(std::string_view playerName);

    std::uint8_t character = kKluft;
    std::uint8_t colour = 0;
    std::uint32_t lastMazeCompleted = 0;
};

// The program's one player preferences object.
PlayerPrefs& PlayerPreferences();

} // namespace game
