/*
 * Attaches the engine before it passes on the arguments, so that both callbacks can already use
 * it; the local platform object lives until WinMain returns.
 */
#include "engine/testing/TestProgramMain.h"

#include "engine/core/Engine.h"
#include "engine/core/OutOfMemory.h"
#include "platform/Backend.h"

#include <cstdio>

namespace engine {

int RunTestProgram(int argc, char** argv, const ProgramEntry& entry,
    const std::function<void(const std::string&)>& onArgument, const std::function<void()>& onStart)
{
    auto platform = platform::CreatePlatform(platform::Environment::FromProcess());
    if (!platform) {
        std::fprintf(stderr, "%s: the platform could not start\n", entry.title.c_str());
        return 2;
    }
    Engine::Attach(*platform);
    InstallOutOfMemoryHandler();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        // The space goes before every argument but the first: "-a" and "b" give "-a b".
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
        onArgument(argv[i]);
    }
    onStart();
    return WinMain(*platform, commandLine, entry);
}

} // namespace engine
