// Reads arbitrary bytes as the computer-player settings file.
#include "engine/core/ProgramGlobals.h"
#include "engine/testing/FuzzFile.h"
#include "game/settings/AIConfig.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input(game::AIConfig::kFileName, data, size);
    engine::SavesFolder = input.Folder();
    game::AIConfig config;
    config.LoadFile();
    // A file that cannot be read is kept under another name: it goes with the input.
    std::filesystem::remove(input.Folder() + game::AIConfig::kFileName + ".bad");
    return 0;
}
