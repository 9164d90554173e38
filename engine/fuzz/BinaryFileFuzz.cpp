// Reads arbitrary bytes as a binary file holding a named list, a base list and a few fields.
#include "engine/core/BinaryFile.h"
#include "engine/core/kaListSL.h"
#include "engine/testing/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input("input.bin", data, size);
    engine::BinaryFile file;
    if (file.Open(input.Folder().c_str(), "input.bin")) {
        engine::kaListSL named(true);
        named.Load(file);
        engine::kaListBaseSL base(true);
        base.Load(file);
        file.GetF32();
        file.GetFixedString(13);
    }
    file.Close();
    return 0;
}
