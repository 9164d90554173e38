// Reads arbitrary bytes as a binary maze file: the whole body, then a summary of its head.
#include "engine/core/BinaryFile.h"
#include "engine/testing/FuzzFile.h"
#include "game/files/MazeConfig.h"
#include "game/maze/Maze.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input("input.maz", data, size);
    {
        engine::BinaryFile file;
        if (file.Open(input.Folder().c_str(), "input.maz") && !file.HasError()) {
            game::Maze maze;
            maze.rules.goalFlags = size > 0 ? data[0] << 4 : 0; // every play mode
            maze.Load(file);
        }
    }
    game::MazeConfig summary;
    summary.ReadHeader(input.Folder().c_str(), "input.maz");
    return 0;
}
