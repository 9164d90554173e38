#include "platform/sdl/SdlLibrary.h"

#include "platform/dynlib/DynamicLibrary.h"

namespace platform::sdl {

namespace {

// The version of SDL's interface that the headers describe.
constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

struct LoadedSdl {
    DynamicLibrary library;
    SdlFunctions table;
    bool complete = false;
    std::string error;

    LoadedSdl()
    {
        if (!library.OpenSystem(kSdlSoname)) {
            error = std::string(kSdlSoname) + " is not installed or cannot be loaded";
            return;
        }
        complete = true;
#define PLATFORM_SDL_BIND(name)                                                                                        \
    table.name = reinterpret_cast<decltype(table.name)>(library.Symbol("SDL_" #name));                                 \
    complete = complete && table.name != nullptr;
        PLATFORM_SDL_FUNCTIONS(PLATFORM_SDL_BIND)
#undef PLATFORM_SDL_BIND
        if (!complete) {
            error = std::string(kSdlSoname) + " lacks a function the backend calls";
            return;
        }
        // SDL would turn the system's requests to end the program (SIGTERM, SIGINT) into the quit
        // that a close of the window makes, and the program would ask the player whether to quit
        // and wait for the answer, or not see it at all while a dialog of its own is open. The
        // requests keep their usual effect: the program ends at once, as it does without a window.
        table.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
};

const LoadedSdl& Loaded()
{
    static const LoadedSdl loaded;
    return loaded;
}

} // namespace

bool SdlLoaded()
{
    return Loaded().complete;
}

std::string SdlLoadError()
{
    return Loaded().error;
}

const SdlFunctions& Sdl()
{
    return Loaded().table;
}

} // namespace platform::sdl
