#include "platform/sdl/SdlPlatform.h"

#include "platform/draw/sdl/SdlPresenter.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/msgbox/sdl/SdlMessageBox.h"
#include "platform/progress/sdl/SdlProgressDialog.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/sdl/SdlSoundOutput.h"
#include "platform/sound/sdl/WaveOutSdl.h"
#include "platform/window/sdl/SdlAppWindow.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace platform::sdl {
namespace {

// The video drivers that show the player a window; SDL's others (offscreen, dummy, the console's)
// run with none.
constexpr const char* kWindowDrivers = "x11,wayland";

bool ShowsWindows(std::string_view driver)
{
    return driver == "x11" || driver == "wayland";
}

// The displays the environment names, for the messages when none can be opened.
std::string NamedDisplays(const Environment& env)
{
    std::string named;
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const std::string value = env.Get(name);
        if (!value.empty())
            named += (named.empty() ? "" : ", ") + std::string(name) + "=\"" + value + "\"";
    }
    return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : named;
}

// Starts SDL's video. Unless SDL_VIDEODRIVER chooses a driver, only one that shows windows will
// do: SDL would otherwise fall back to a driver without any when the display cannot be opened,
// and the program would run all its screens where no one sees them.
bool StartVideo(const Environment& env)
{
    const bool driverChosen = !env.Get("SDL_VIDEODRIVER").empty();
    if (!driverChosen && DisplayAvailable(env))
        Sdl().SetHint(SDL_HINT_VIDEODRIVER, kWindowDrivers);
    // The pictures are made in memory: SDL's software renderer copies each one to the window
    // system. Its OpenGL renderer, and the OpenGL window surfaces SDL otherwise tries first, start a
    // graphics driver for that one copy a frame, which where the driver draws in software (no
    // graphics card, a virtual display) costs more processor time than the copy. The environment's
    // own SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
    Sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "platform: SDL could not start: %s; cannot open the display (%s)\n", Sdl().GetError(),
            NamedDisplays(env).c_str());
        return false;
    }
    const char* driver = Sdl().GetCurrentVideoDriver();
    if (driverChosen || ShowsWindows(driver ? driver : ""))
        return true;
    std::fprintf(stderr,
        "platform: cannot open the display (%s): SDL fell back to its \"%s\" video driver, which shows no window\n",
        NamedDisplays(env).c_str(), driver ? driver : "");
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

} // namespace

bool DisplayAvailable(const Environment& env)
{
    return !env.Get("DISPLAY").empty() || !env.Get("WAYLAND_DISPLAY").empty();
}

std::unique_ptr<Platform> CreatePlatform(const Environment& env)
{
    if (!SdlLoaded()) {
        std::fprintf(stderr, "platform: SDL2 cannot be loaded (%s)\n", SdlLoadError().c_str());
        return nullptr;
    }
    if (!StartVideo(env))
        return nullptr;
    auto platform = std::make_unique<Platform>(env);
    platform->backendName = "sdl";
    platform->clock = std::make_unique<SystemClock>();
    platform->messageBox = std::make_unique<SdlMessageBox>();
    platform->process = std::make_unique<SystemProcess>();
    platform->progress = std::make_unique<SdlProgressDialog>();
    platform->window = std::make_unique<SdlAppWindow>();
    platform->window->SetSingleInstance(&platform->instance);
    platform->display
        = std::make_unique<Display>(std::make_unique<SdlPresenter>(), DisplayConfig::FromEnvironment(env));
    platform->sound = std::make_unique<MixerSoundDevice>(
        std::make_unique<SdlSoundOutput>(*platform->clock, env.Get("PLATFORM_SOUND_RECORD")));
    platform->waveOut = std::make_unique<WaveOutSdl>();
    platform->input = std::make_unique<SdlInput>();
    return platform;
}

} // namespace platform::sdl
