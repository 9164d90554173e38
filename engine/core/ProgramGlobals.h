#pragma once

#include <string>

namespace engine {

// The program's title: window class name, window caption, caption of every error box and a key
// name in the registry. Set by the game right after the command line is read.
extern std::string ProgramTitle;

// The installation paths from the registry; each ends with a backslash once set.
extern std::string InstallPath;
extern std::string CdRomPath;

// The data folders, each ending with a backslash. They hold relative names until the application
// builds them from the installation paths and the install type.
extern std::string ArtFolder;
extern std::string TextureFolder;
extern std::string DataFolder;
extern std::string AudioFolder;
extern std::string MoviesFolder;
extern std::string DataRawFolder;
extern std::string SavesFolder;

// Puts every folder back to its relative name.
void ResetDataFolders();

} // namespace engine
