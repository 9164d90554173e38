// Reads arbitrary bytes as a theme: as its binary cache and as its comma-separated source.
#include "engine/core/BinaryFile.h"
#include "engine/testing/FuzzFile.h"
#include "game/files/Theme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input("input.zkt", data, size);
    {
        engine::BinaryFile file;
        if (file.Open(input.Folder().c_str(), "input.zkt") && !file.HasError()) {
            game::Theme theme;
            theme.Load(file);
        }
    }
    engine::File text;
    if (text.Open(input.Folder().c_str(), "input.zkt", engine::File::kRead, false)) {
        game::Theme theme;
        theme.ParseText(text);
    }
    return 0;
}
