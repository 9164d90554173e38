// mazetool: the game's maze and theme files from the command line, through the game's own code.
//
//   mazetool build <installation folder>  runs the load rule once for every maze source of the
//       four maze sets and every theme source in DATARAW, so DATA holds their caches, then writes
//       the maze lists of the authored sets (MAZES.DAT in DATARAW\MAZES\<set>\)
//   mazetool parse <source> <cache>        parses one maze source and writes its cache
//   mazetool dump <cache>                  prints a maze cache's fields
//   mazetool list <MAZES.DAT>              prints a maze list
//
// Any error box the game would show is printed instead and makes the tool fail.
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/FileList.h"
#include "engine/core/ProgramGlobals.h"
#include "game/files/MazeFolders.h"
#include "game/files/MazeList.h"
#include "game/files/ReplaceFile.h"
#include "game/files/Theme.h"
#include "game/maze/Maze.h"
#include "platform/process/ModulePath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

namespace {

bool failed = false;

// The folder (with its separator) and the name of a path.
std::pair<std::string, std::string> Split(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return { "", path };
    return { path.substr(0, slash + 1), path.substr(slash + 1) };
}

std::vector<std::string> Names(const std::string& pattern)
{
    engine::FileList files;
    files.Init();
    files.pattern = pattern;
    files.Scan();
    return std::vector<std::string>(files.names.begin(), files.names.begin() + static_cast<long>(files.count));
}

// The summaries of a set's caches, in file name order.
void WriteSetList(const char* set)
{
    const std::string cacheFolder = engine::DataFolder + set;
    const std::vector<std::string> caches = Names(cacheFolder + "*.maz");
    game::MazeList list;
    list.Reserve(static_cast<std::uint32_t>(caches.size()));
    for (const std::string& name : caches) {
        game::MazeConfig summary;
        if (!summary.ReadHeader(cacheFolder.c_str(), name.c_str())) {
            std::cerr << "mazetool: " << cacheFolder << name << ": not a maze\n";
            failed = true;
            continue;
        }
        list.Add(summary);
    }
    std::stable_sort(list.entries.begin(), list.entries.begin() + list.count, game::MazeList::OrderByFileName);
    list.SaveFile((engine::DataRawFolder + set).c_str());
}

int Build(const std::string& root)
{
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "mazetool: " << root << ": no such installation folder\n";
        return 1;
    }
    const std::string base = root.empty() || root.back() == '/' ? root : root + "/";
    engine::DataFolder = base + "DATA\\";
    engine::DataRawFolder = base + "DATARAW\\";
    engine::SavesFolder = base + "SAVES\\";
    engine::AudioFolder = base + "AUDIO\\";
    int mazes = 0;
    for (const char* set : game::kMazeSetFolders) {
        for (const std::string& name : Names(engine::DataRawFolder + set + "*.maz")) {
            game::Maze maze;
            maze.SetFileName(name.c_str());
            maze.LoadMazeFile(false);
            ++mazes;
        }
    }
    int themes = 0;
    for (const std::string& name : Names(engine::DataRawFolder + "*.zkt")) {
        game::Theme theme;
        theme.LoadByName(name);
        ++themes;
    }
    for (const char* set : { "MAZES\\GDA\\", "MAZES\\SINGLE\\", "MAZES\\MULTI\\" })
        WriteSetList(set);
    if (failed) {
        std::cerr << "mazetool: the build failed; the caches of the files named above were not written\n";
        return 1;
    }
    std::cout << "mazetool: " << mazes << " mazes and " << themes << " themes cached\n";
    return 0;
}

int Parse(const std::string& sourcePath, const std::string& cachePath)
{
    std::error_code ignored;
    if (std::filesystem::equivalent(sourcePath, cachePath, ignored)) {
        std::cerr << "mazetool: " << cachePath << ": the cache would replace its own source\n";
        return 1;
    }
    const auto [sourceFolder, sourceName] = Split(sourcePath);
    engine::File source;
    if (!source.Open(sourceFolder.c_str(), sourceName.c_str(), engine::File::kRead, false)) {
        source.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
        return 1;
    }
    game::Maze maze;
    maze.ParseText(source);
    source.Close();
    // A refused source writes nothing, so the cache it would have replaced stays as it was.
    if (source.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk) != 0 || failed)
        return 1;
    const auto [cacheFolder, cacheName] = Split(cachePath);
    engine::BinaryFile cache;
    game::WriteReplacing(cache, cacheFolder.c_str(), cacheName.c_str(), game::kMazeFileTitle,
        [&maze](engine::BinaryFile& out) { maze.Save(out); });
    cache.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    return failed ? 1 : 0;
}

int Dump(const std::string& path)
{
    const auto [folder, name] = Split(path);
    engine::BinaryFile file;
    game::Maze maze;
    if (file.Open(folder.c_str(), name.c_str()) && !file.HasError())
        maze.Load(file);
    if (file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk) != 0 || failed)
        return 1;
    std::printf("name        %s\n", std::string(maze.GetName()).c_str());
    std::printf("description %s\n", std::string(maze.GetDescriptionText()).c_str());
    std::printf("size        %u x %u\n", maze.rules.width, maze.rules.height);
    std::printf(
        "goal        0x%04X  time %u s  share %u %%\n", maze.rules.goalFlags, maze.rules.timeLimit, maze.rules.share);
    std::printf("theme       %s\n", std::string(maze.GetThemeFile()).c_str());
    std::printf("movie       %s\n", std::string(maze.GetMovieFile()).c_str());
    std::printf("shots       0x%02X\n", maze.rules.playFlags);
    std::printf("players     %u  start cells %u  cheese at column %u row %u\n", maze.players.playerCount,
        maze.players.startCellCount, maze.rules.cheeseColumn, maze.rules.cheeseRow);
    for (std::uint32_t i = 0; i < maze.players.playerCount; ++i) {
        const game::PlayerSlot& slot = maze.players.slots[i];
        std::printf("slot %u      %-13s controller %u hero %u colour %u start column %u row %u\n", i,
            std::string(slot.GetName()).c_str(), slot.controller, slot.hero, slot.colour, slot.column, slot.row);
    }
    for (std::uint32_t r = 0; r < maze.rules.height; ++r) {
        std::printf("row %2u     ", r);
        for (std::uint32_t c = 0; c < maze.rules.width; ++c) {
            const game::CellPieces cell = maze.Pieces().GetCell(r * maze.rules.width + c);
            std::printf(" %02X:%04X:%u.%u:%u.%u", cell.floor, cell.item, cell.wallAKind, cell.wallAPortal,
                cell.wallBKind, cell.wallBPortal);
        }
        std::printf("\n");
    }
    return 0;
}

int List(const std::string& path)
{
    const auto [folder, name] = Split(path);
    engine::BinaryFile file;
    game::MazeList list;
    if (file.Open(folder.c_str(), name.c_str()) && !file.HasError()) {
        list.Load(file);
        // Another kind of file in the same container reads as a list of an unknown format.
        if (list.NeedsRebuild())
            file.SetError(engine::kErrorFileInvalid);
    }
    if (file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk) != 0 || failed)
        return 1;
    std::printf("format %u  capacity %u  count %u\n", list.format, list.capacity, list.count);
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const game::MazeConfig& entry = *list.GetEntry(i);
        std::printf("%3u %-13s %-31s goal 0x%04X time %3u share %2u width %2u shots %u%u%u start cells %u\n", i + 1,
            std::string(entry.GetFileName()).c_str(), std::string(entry.GetName()).c_str(), entry.goalFlags,
            entry.timeLimit, entry.share, entry.width, entry.shotFlags[0], entry.shotFlags[1], entry.shotFlags[2],
            entry.startCellCount);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The game's message files beside the tool give its errors their texts; a build reads those
    // of the installation instead.
    engine::DataFolder = platform::ModuleFolder() + "DATA\\";
    engine::ErrorBox::SetHandler([](std::uint32_t, std::uint32_t, const std::string& text) {
        std::cerr << "mazetool: " << text << "\n";
        failed = true;
        return engine::ErrorBox::kAnswerGiveUp;
    });
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 3)
        return Build(argv[2]);
    if (command == "parse" && argc == 4)
        return Parse(argv[2], argv[3]);
    if (command == "dump" && argc == 3)
        return Dump(argv[2]);
    if (command == "list" && argc == 3)
        return List(argv[2]);
    std::cerr << "usage: mazetool build <installation folder> | parse <source> <cache> | dump <cache> | list "
                 "<MAZES.DAT>\n";
    return 2;
}
