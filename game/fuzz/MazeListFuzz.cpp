// Reads arbitrary bytes as a maze list: the binary MAZES.DAT and the text form.
#include "engine/core/BinaryFile.h"
#include "engine/testing/FuzzFile.h"
#include "game/files/MazeList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const engine::fuzz::FuzzFile input("MAZES.DAT", data, size);
    {
        engine::BinaryFile file;
        if (file.Open(input.Folder().c_str(), "MAZES.DAT") && !file.HasError()) {
            game::MazeList list;
            list.Load(file);
            // Runs even if Load ended in an error: whatever count the list then reports, each
            // entry up to it must exist and have a readable name.
            for (std::uint32_t i = 0; i < list.count; ++i)
                list.FindByName(list.GetEntry(i)->GetName());
        }
    }
    engine::File text;
    if (text.Open(input.Folder().c_str(), "MAZES.DAT", engine::File::kRead, false)) {
        // A fresh list, so that nothing from the binary pass carries over into the text pass.
        game::MazeList list;
        list.ParseText(text);
    }
    return 0;
}
