/*
 * Defines the title, the installation paths and the data folders as global strings. The folders
 * start from relative names, and ResetDataFolders assigns the same names again, so a new folder
 * needs an entry in both places and in the registration. That registration passes the folders on
 * as one group with the reset function.
 */
#include "engine/core/ProgramGlobals.h"

#include "engine/core/GlobalState.h"

namespace engine {
namespace {

constexpr const char* kArtRelative = "ART\\";
constexpr const char* kDataRelative = "DATA\\";
constexpr const char* kAudioRelative = "AUDIO\\";
constexpr const char* kMoviesRelative = "MOVIES\\";
constexpr const char* kDataRawRelative = "DATARAW\\";
constexpr const char* kSavesRelative = "SAVES\\";

} // namespace

std::string ProgramTitle;
std::string InstallPath;
std::string CdRomPath;
std::string ArtFolder = kArtRelative;
std::string TextureFolder = kArtRelative;
std::string DataFolder = kDataRelative;
std::string AudioFolder = kAudioRelative;
std::string MoviesFolder = kMoviesRelative;
std::string DataRawFolder = kDataRawRelative;
std::string SavesFolder = kSavesRelative;

void ResetDataFolders()
{
    ArtFolder = kArtRelative;
    TextureFolder = kArtRelative;
    DataFolder = kDataRelative;
    AudioFolder = kAudioRelative;
    MoviesFolder = kMoviesRelative;
    DataRawFolder = kDataRawRelative;
    SavesFolder = kSavesRelative;
}

namespace {
// Stands below the definitions because variables of one source file are initialised in order, so
// the strings are built before they are registered.
[[maybe_unused]] const bool kProgramGlobalsRegistered = globals::RegisterValue("ProgramTitle", ProgramTitle)
    && globals::RegisterValue("InstallPath", InstallPath) && globals::RegisterValue("CdRomPath", CdRomPath)
    && globals::Register(
        { "ArtFolder", "TextureFolder", "DataFolder", "AudioFolder", "MoviesFolder", "DataRawFolder", "SavesFolder" },
        ResetDataFolders);
} // namespace

} // namespace engine
