#pragma once

#include "game/files/MazeConfig.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class BinaryFile;
class File;
}

namespace game {

// A growable array of maze summaries, kept as MAZES.DAT per maze set folder.
class MazeList {
public:
    static constexpr const char* kFileName = "MAZES.DAT";
    static constexpr const char* kTitle = "Z&K Maze Config File";
    static constexpr const char* kUserMazePattern = "*.zkm";
    static constexpr std::uint32_t kCurrentFormat = 1;
    // No list holds more summaries than this; a file that claims more is refused.
    static constexpr std::uint32_t kMaxEntries = 4096;

    virtual ~MazeList() = default;

    // Rebuilds the list from the user maze files of SAVES\<set> ("*.zkm", ordered by file name
    // without regard to case), saving it there when asked. Files that cannot be read or fail the
    // maze checks are left out.
    virtual void ScanUserMazes(const char* setFolder, bool save);
    // The text form: "MAZECOUNT n", then n lines of a file name and the maze's name.
    virtual void ParseText(engine::File& file);
    // A list of another format is left for rebuilding; counts beyond kMaxEntries are refused.
    virtual void Load(engine::BinaryFile& file);
    // SAVES\<set>MAZES.DAT, else DATARAW\<set>MAZES.DAT, rebuilding from the user mazes when the
    // list is missing or outdated.
    virtual void LoadFile(const char* setFolder);
    virtual void Save(engine::BinaryFile& file) const;
    // Writes folder + MAZES.DAT through a temporary file; errors end in the fatal error box.
    virtual void SaveFile(const char* folder) const;

    const MazeConfig* GetEntry(std::size_t i) const { return i < count ? &entries[i] : nullptr; }
    // The first entry whose name equals the text exactly (case counts), or -1.
    int FindByName(std::string_view name) const;
    void Reserve(std::uint32_t n);
    MazeConfig* Add(const MazeConfig& summary);
    void Remove(const MazeConfig* entry);
    bool NeedsRebuild() const { return format != kCurrentFormat; }
    // Case-insensitive order of two entries' file names, for sorting.
    static bool OrderByFileName(const MazeConfig& a, const MazeConfig& b);

    std::uint32_t capacity = 0;
    std::uint32_t count = 0;
    // The tournament's current entry: the index of the maze being played, written when a
    // tournament is launched and after each of its mazes. A list that no tournament wrote holds 0.
    std::uint32_t currentEntry = 0;
    std::vector<MazeConfig> entries;
    std::uint32_t format = kCurrentFormat;
};

} // namespace game
