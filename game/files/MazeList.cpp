/*
 * Keeps the maze summaries of one set folder and moves them between memory, the binary list file,
 * a text form and a scan of the user mazes. LoadFile drives the rest: it opens a saved list and
 * reads it with Load, or has ScanUserMazes build and save one and then tries again. Throughout,
 * count stays within capacity and entries holds capacity elements, so slots from count on are
 * blank spares.
 */
#include "game/files/MazeList.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FileList.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/ProgramGlobals.h"
#include "game/files/ReplaceFile.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace game {
namespace {

const char* const kListKeywords[] = { "MAZECOUNT", nullptr };

} // namespace

int MazeList::FindByName(std::string_view name) const
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (entries[i].GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Discards the present entries and leaves n blank ones with count 0, ready for Add.
void MazeList::Reserve(std::uint32_t n)
{
    entries.assign(n, MazeConfig {});
    capacity = n;
    count = 0;
}

// Does not grow the array: a full list gives null. The returned pointer lasts until entries is
// replaced, and Remove may shift another summary into its place.
MazeConfig* MazeList::Add(const MazeConfig& summary)
{
    if (count >= capacity)
        return nullptr;
    entries[count] = summary;
    return &entries[count++];
}

// Finds the entry by address, not by contents, so it must point into entries; a pointer from
// elsewhere changes nothing.
void MazeList::Remove(const MazeConfig* entry)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (&entries[i] != entry)
            continue;
        // With 4 entries, removing index 1 moves 2 and 3 down to 1 and 2, then blanks slot 3.
        // Capacity stays the same.
        std::move(entries.begin() + i + 1, entries.begin() + count, entries.begin() + i);
        entries[--count] = MazeConfig {};
        return;
    }
}

bool MazeList::OrderByFileName(const MazeConfig& a, const MazeConfig& b)
{
    // Folding case puts "a.zkm" before "B.zkm", which plain byte order would reverse.
    return platform::ToLowerAscii(a.GetFileName()) < platform::ToLowerAscii(b.GetFileName());
}

void MazeList::ScanUserMazes(const char* setFolder, bool save)
{
    const std::string folder = engine::SavesFolder + setFolder;
    engine::FileList files;
    files.Init();
    files.pattern = folder + kUserMazePattern;
    files.Scan();
    // When the scan finds no files, the entries already in memory stay; when files exist but none
    // can be used, the list becomes empty.
    if (files.count > 0) {
        std::vector<MazeConfig> found;
        for (std::size_t i = 0; i < files.count && found.size() < kMaxEntries; ++i) {
            MazeConfig summary;
            // A damaged user maze is left out rather than ending the program.
            if (summary.ReadHeader(folder.c_str(), files.names[i].c_str()))
                found.push_back(summary);
        }
        std::ranges::stable_sort(found, OrderByFileName);
        entries = std::move(found);
        count = capacity = static_cast<std::uint32_t>(entries.size());
    }
    if (save) {
        // Marks the list as current before it is written, so that the next load accepts it instead
        // of rebuilding again.
        format = kCurrentFormat;
        SaveFile(folder.c_str());
    }
}

void MazeList::ParseText(engine::File& file)
{
    int index = engine::KeywordTable::kNoMatch;
    // Index 0 is MAZECOUNT, the only keyword in the table; anything else leaves the list
    // untouched.
    if (!engine::KeywordTable(kListKeywords).Read(file, index) || index != 0)
        return;
    std::string line;
    file.ReadLine(line, 1024, true);
    // Limited before Reserve allocates: a count of 5000 becomes 4096. Text without a number gives
    // 0, which also leaves the list untouched.
    const auto n
        = static_cast<std::uint32_t>(std::min<unsigned long>(std::strtoul(line.c_str(), nullptr, 10), kMaxEntries));
    if (n == 0)
        return;
    Reserve(n);
    for (MazeConfig& entry : entries) {
        std::string fileName;
        // The token must be taken first, since the maze's name is whatever remains of the line and
        // may contain spaces.
        file.ReadToken(fileName, true);
        entry.SetFileName(fileName);
        file.ReadLine(line, 1024, true);
        entry.SetName(line);
    }
    count = n;
}

void MazeList::Load(engine::BinaryFile& file)
{
    // Stored before the test, so NeedsRebuild can tell LoadFile that the list is outdated.
    format = file.GetU32();
    if (format != kCurrentFormat)
        return;
    std::uint32_t readCapacity = file.GetU32();
    const std::uint32_t readCount = file.GetU32();
    currentEntry = file.GetU32();
    if (file.HasError())
        return;
    // Both counts come from the file and are limited before they size the array or drive the read
    // loop.
    if (readCount > kMaxEntries || readCapacity > kMaxEntries) {
        file.SetError(engine::kErrorFileInvalid);
        return;
    }
    // Makes room for every stored entry plus ten spares: a count of 5 with a capacity of 3 gives
    // 15.
    if (readCapacity < readCount)
        readCapacity = readCount + 10;
    if (readCapacity == 0)
        return;
    // Entries are read into a separate array, so a failure partway leaves entries, capacity and
    // count as they were. The format and currentEntry have been replaced by then.
    std::vector<MazeConfig> read(readCapacity);
    for (std::uint32_t i = 0; i < readCount; ++i)
        read[i].Load(file);
    if (file.HasError())
        return;
    entries = std::move(read);
    capacity = readCapacity;
    count = readCount;
}

void MazeList::Save(engine::BinaryFile& file) const
{
    file.PutU32(format);
    file.PutU32(capacity);
    file.PutU32(count);
    file.PutU32(currentEntry);
    // Only used entries are written, though capacity goes into the header; Load creates the spare
    // slots again.
    for (std::uint32_t i = 0; i < count; ++i)
        entries[i].Save(file);
}

void MazeList::SaveFile(const char* folder) const
{
    engine::BinaryFile file;
    WriteReplacing(file, folder, kFileName, kTitle, [this](engine::BinaryFile& out) { Save(out); });
    file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

void MazeList::LoadFile(const char* setFolder)
{
    // A rebuilt list is always current, so the loop ends on its second round at the latest.
    for (int round = 0; round < 3; ++round) {
        engine::BinaryFile file;
        bool opened = file.Open((engine::SavesFolder + setFolder).c_str(), kFileName);
        if (!opened) {
            // The failed first open leaves its error on the file, which would otherwise be taken
            // for an error of the second.
            file.ClearError();
            opened = file.Open((engine::DataRawFolder + setFolder).c_str(), kFileName);
        }
        if (!opened) {
            file.ClearError();
            // The rebuilt list is saved under SavesFolder, which the next round tries first, so it
            // is found ahead of an outdated copy under DataRawFolder.
            ScanUserMazes(setFolder, true);
            continue;
        }
        if (!file.HasError())
            Load(file);
        if (NeedsRebuild()) {
            // Closed before the rebuild, which may write a new list over this same file.
            file.Close();
            ScanUserMazes(setFolder, true);
            continue;
        }
        // Reached with a list of the current format: a read error is shown here and does not cause
        // a rebuild.
        file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
        file.Close();
        return;
    }
}

} // namespace game
