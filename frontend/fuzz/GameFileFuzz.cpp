// Reads arbitrary bytes as the game file: as its binary twin and as its text.
#include "engine/core/BinaryFile.h"
#include "engine/testing/FuzzFile.h"
#include "frontend/app/GameApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input("Tessaron.gam", data, size);
    frontend::GameApp app;
    {
        engine::BinaryFile file;
        if (file.Open(input.Folder().c_str(), "Tessaron.gam") && !file.HasError())
            app.ReadGameFileBinary(file);
    }
    engine::File text;
    if (text.Open(input.Folder().c_str(), "Tessaron.gam", engine::File::kRead, false))
        app.ParseGameFile(text);
    return 0;
}
