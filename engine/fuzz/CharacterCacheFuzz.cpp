// Reads arbitrary bytes as the body of a character's binary cache and plays what it accepts.
#include "engine/anim3d/Anim3D.h"
#include "engine/anim3d/CharacterFile.h"
#include "engine/core/BinaryFile.h"
#include "engine/fuzz/CharacterPlayback.h"
#include "engine/testing/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::fuzz::LetBoxesGoOn();
    const engine::fuzz::FuzzFile input("fuzz.tmt", data, size);
    {
        // The seeds are whole cache files; a body alone gets the container's header first.
        engine::BinaryFile probe;
        if (!probe.Open(input.Folder().c_str(), "fuzz.tmt")) {
            probe.Close();
            engine::BinaryFile out;
            if (out.Create(input.Folder().c_str(), "fuzz.tmt", engine::kCharacterCacheTitle)) {
                out.Write(data, size);
                out.Close();
            }
        }
    }
    engine::BinaryFile in;
    if (!in.Open(input.Folder().c_str(), "fuzz.tmt"))
        return 0;
    engine::Anim3D anim;
    anim.Load(in);
    in.Close();
    if (!anim.HasError())
        engine::fuzz::PlayEverySnippet(anim);
    return 0;
}
