// Reads arbitrary bytes as the text of a script with the engine's command keywords, over a few
// variables, runs it in steps and all at once, and passes it through its binary form.
#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/fuzz/FuzzVariables.h"
#include "engine/script/Script.h"
#include "engine/script/TextCommandFactory.h"
#include "engine/testing/FuzzFile.h"

namespace {

constexpr int kSteps = 64;

void Exercise(engine::Script& script)
{
    std::size_t position = engine::Script::kNoPosition;
    for (int step = 0; step < kSteps; ++step) {
        if (script.Run(nullptr, &position, 7, nullptr) || position == engine::Script::kNoPosition)
            break;
    }
    script.mode = engine::Script::kRunAll;
    script.Reset();
    script.Run(nullptr, nullptr, 0, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::TextCommandFactory = &engine::KeywordCommandFactory::Instance();
    engine::fuzz::DeclareFuzzVariables();
    const engine::fuzz::FuzzFile input("input.txt", data, size);
    engine::Script script;
    {
        engine::File file;
        if (!file.Open(input.Folder().c_str(), "input.txt", engine::File::kRead, false))
            return 0;
        script.ParseText(file);
    }
    {
        engine::BinaryFile out;
        if (out.Create(input.Folder().c_str(), "script.bin", "Fuzz Script"))
            script.Save(out);
    }
    engine::Script loaded;
    {
        engine::BinaryFile in;
        if (in.Open(input.Folder().c_str(), "script.bin"))
            loaded.Load(in);
    }
    Exercise(script);
    Exercise(loaded);
    return 0;
}
