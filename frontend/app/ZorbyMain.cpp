// The game program: the platform chosen from the environment, the engine attached to it, and the
// program entry run with the game's application object.
#include "engine/app/WinMain.h"
#include "engine/core/Engine.h"
#include "engine/core/OutOfMemory.h"
#include "frontend/app/GameApp.h"
#include "platform/Backend.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    auto platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "%s: the platform could not start\n", frontend::GameApp::kTitle);
        return 2;
    }
    engine::Engine::Attach(*platform);
    engine::InstallOutOfMemoryHandler();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
    return engine::WinMain(
        *platform, commandLine, { frontend::GameApp::kTitle, [] { return new frontend::GameApp(); } });
}
