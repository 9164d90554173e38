// Reads arbitrary bytes as a character's text file through the reader that objects use, which
// also writes and then reads the cache, and plays every snippet for a while.
#include "engine/anim3d/Anim3D.h"
#include "engine/anim3d/CharacterFile.h"
#include "engine/fuzz/CharacterPlayback.h"
#include "engine/testing/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::fuzz::LetBoxesGoOn();
    const engine::fuzz::FuzzFile input("fuzz.met", data, size);
    std::unique_ptr<engine::Anim3D> anim;
    engine::ReadCharacterFile(input.Folder(), "fuzz.x", anim);
    if (anim != nullptr)
        engine::fuzz::PlayEverySnippet(*anim);
    std::unique_ptr<engine::Anim3D> cached;
    engine::ReadCharacterFile(input.Folder(), "fuzz.x", cached);
    if (cached != nullptr)
        engine::fuzz::PlayEverySnippet(*cached);
    std::remove((input.Folder() + "fuzz.tmt").c_str());
    return 0;
}
