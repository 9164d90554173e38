#pragma once

#include "puzzle/store/SavedGame.h"

#include <cstdint>
#include <string>

namespace puzzle {

// The saved-game file on disk.
class SavedGameFile {
public:
    static constexpr char kFileName[] = "Lumo.sav";

    // The file "Lumo.sav" in the given folder (the program's folder).
    explicit SavedGameFile(const std::string& folder);

    const std::string& Path() const { return path_; }

    // Reads the file; a missing or unreadable file is "no game".
    [[nodiscard]] SavedGameStatus Read(SavedGame& game) const;
    // Writes a new file beside the old one and renames it over the old one, so a failed write
    // leaves the previous saved game in place. Answers a Windows error number (0 on success).
    [[nodiscard]] std::uint32_t Write(const SavedGame& game) const;
    // Removes the file (a missing file is not an error).
    void Remove() const;

private:
    std::string path_;
};

} // namespace puzzle
