#pragma once

#include <array>
#include <cstdint>

namespace game {

// The player's choice of computer opponents for single games: for each of seven opponents the hero
// it plays and its skill, kept in SAVES\AIPLAYER.DAT.
class AIConfig {
public:
    static constexpr const char* kFileName = "AIPLAYER.DAT";
    static constexpr const char* kTitle = "Z&K AI Config File";
    static constexpr std::size_t kEntries = 7;
    static constexpr std::size_t kBodySize = 2 * kEntries;
    static constexpr std::uint8_t kZorby = 0;
    static constexpr std::uint8_t kKluft = 1;
    static constexpr std::uint8_t kNoOpponent = 2;
    static constexpr std::uint8_t kDefaultSkill = 1;

    AIConfig() { SetDefaults(); }
    virtual ~AIConfig() = default;

    // No opponent in any entry, every skill 1.
    void SetDefaults();
    // Reads the file; a missing one changes nothing. One that cannot be read (cut short, of another
    // kind or a newer version) is set aside under another name and reported once, and the defaults
    // are used.
    virtual void LoadFile();
    // Writes the file through a temporary file, so that the previous one stays until the new one
    // is whole; a failure is shown as a fatal file error.
    virtual void SaveFile() const;

    std::array<std::uint8_t, kEntries> hero {};
    std::array<std::uint8_t, kEntries> skill {};
};

} // namespace game
