#pragma once

#include "tools/sounds/Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace tools::sounds {

// One generated file of the AUDIO folder.
struct CatalogEntry {
    std::string file;
    std::function<Wave(Noise&)> make; // the noise source is seeded by the file name
};

// Every sound and music file the game plays: the sound keys' effects, the files played by name,
// the heroes' voice lines and the music tracks.
std::vector<CatalogEntry> Catalog();

} // namespace tools::sounds
