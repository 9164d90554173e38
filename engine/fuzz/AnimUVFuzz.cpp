// Reads arbitrary bytes as a UV animation file and plays it on a small group of vertices through
// every step, in a loop and once.
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/model/AnimUV.h"
#include "engine/model/AnimUVController.h"
#include "engine/testing/FuzzFile.h"
#include "platform/d3d/Types3D.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    engine::ErrorBox::SetHandler([](std::uint32_t, std::uint32_t, const std::string&) { return 1; });
    const engine::fuzz::FuzzFile input("input.uva", data, size);
    engine::ArtFolder = input.Folder();
    engine::AnimUV anim("input.uva");
    engine::AnimUVController controller;
    controller.anim = &anim;
    platform::Vertex vertices[4] = {};
    const std::uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    for (const bool loop : { true, false }) {
        loop ? controller.PlayLoop() : controller.PlayOnce();
        for (int i = 0; i < 40; ++i) {
            engine::ModeTime += controller.period;
            controller.Apply(nullptr, vertices, 4, indices, 6);
        }
    }
    return 0;
}
