// Reads arbitrary bytes as a comma-separated maze source.
#include "engine/core/File.h"
#include "engine/testing/FuzzFile.h"
#include "game/maze/Maze.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input("input.csv", data, size);
    engine::File file;
    if (file.Open(input.Folder().c_str(), "input.csv", engine::File::kRead, false)) {
        game::Maze maze;
        maze.rules.goalFlags = size > 0 ? data[size - 1] << 4 : 0; // every play mode
        maze.ParseText(file);
    }
    return 0;
}
