// Reads arbitrary bytes as a binary file holding a script record, an expression and a variable
// list, and runs what was read.
#include "engine/core/BinaryFile.h"
#include "engine/fuzz/FuzzVariables.h"
#include "engine/script/Operator.h"
#include "engine/script/Script.h"
#include "engine/script/kaListVariableSL.h"
#include "engine/testing/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::fuzz::DeclareFuzzVariables();
    const engine::fuzz::FuzzFile input("input.bin", data, size);
    engine::Script script;
    std::unique_ptr<engine::Operator> expression;
    engine::kaListVariableSL loadedVariables;
    {
        // The scope ends the file object's life before anything that was read from it is run.
        engine::BinaryFile file;
        if (file.Open(input.Folder().c_str(), "input.bin")) {
            // The three loads share one file position, so each begins where the one before it
            // stopped.
            script.Load(file);
            expression = engine::LoadExpression(file);
            loadedVariables.Load(file);
        }
    }
    // kNoPosition marks both ends of the stepping: it is the value passed to the first Run, and
    // finding it again after a call ends the loop. The 64 steps bound a script that never gets
    // there.
    std::size_t position = engine::Script::kNoPosition;
    for (int step = 0; step < 64; ++step) {
        if (script.Run(nullptr, &position, 0, nullptr) || position == engine::Script::kNoPosition)
            break;
    }
    // Runs the script once more in the other mode, with no position to resume from, however far
    // the stepping got.
    script.mode = engine::Script::kRunAll;
    script.Run(nullptr, nullptr, 0, nullptr);
    // Still null when the file did not open, since only that branch assigns it.
    if (expression)
        expression->Evaluate(nullptr);
    return 0;
}
