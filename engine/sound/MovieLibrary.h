#pragma once

#include "video/api/Quilst32.h"

#include <string>

namespace engine {

// The movie library's exports that the movie object calls, found by name: the library's header
// keeps the ordinal table, and these are the names of ordinals 47, 23, 2, 1, 24, 44 and 28.
struct MovieLibraryExports {
    decltype(&MPSOpenAtOffsetNew) open = nullptr;
    decltype(&MPPSetOptions) setOptions = nullptr;
    decltype(&MPPDefineWindow) defineWindow = nullptr;
    decltype(&MPPDefineView) defineView = nullptr;
    decltype(&MPPSetPlaySpeed) setPlaySpeed = nullptr;
    decltype(&MPSWork) work = nullptr;
    decltype(&MPSClose) close = nullptr;
};

// The movie library, loaded on first use from the program's own folder (libQuilst32.so beside the
// program, never through the loader's search path) and handed the engine's platform; null when it
// is not there or lacks one of the exports, and then MovieLibraryFailure says why. A library that
// failed is not tried again.
const MovieLibraryExports* MovieLibrary();
const std::string& MovieLibraryFailure();

// For tests: MovieLibrary answers these exports from now on; null goes back to the real library.
void SetMovieLibraryForTest(const MovieLibraryExports* exports);

} // namespace engine
