// Reads arbitrary bytes as a model cache (".kax") and as an animation cache (".kaa"), and draws
// nothing but walks what was built: every index of every group must lie below the vertex count.
#include "engine/core/ErrorBox.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/Model.h"
#include "engine/testing/FuzzFile.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::ErrorBox::SetHandler([](std::uint32_t, std::uint32_t, const std::string&) { return 1; });
    {
        const engine::fuzz::FuzzFile input("input.kax", data, size);
        engine::Model model(input.Folder().c_str(), "input.kax");
        model.Activate();
        for (std::size_t p = 0; p < model.PartCount(); ++p) {
            const engine::BRep& part = *model.Part(p);
            for (std::uint32_t g = 0; g < part.GetGroupCount(); ++g)
                for (std::uint32_t i = 0; i < part.GetIndexCount(g); ++i)
                    if (*part.GetIndices(g, i) >= part.GetVertexCount())
                        std::abort();
        }
    }
    {
        const engine::fuzz::FuzzFile input("input.kaa", data, size);
        engine::AnimKeys keys(input.Folder().c_str(), "input.kaa");
        keys.Activate();
    }
    return 0;
}
