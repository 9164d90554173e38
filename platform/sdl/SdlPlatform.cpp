#include "platform/sdl/SdlPlatform.h"

#include "platform/draw/sdl/SdlPresenter.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/msgbox/sdl/SdlMessageBox.h"
#include "platform/progress/sdl/SdlProgressDialog.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/sdl/SdlSoundOutput.h"
#include "platform/sound/sdl/WaveOutSdl.h"
#include "platform/window/sdl/SdlAppWindow.h"

#include <SDL.h>
#include <cstdio>

namespace platform::sdl {

bool DisplayAvailable(const Environment& env)
{
    return !env.Get("DISPLAY").empty() || !env.Get("WAYLAND_DISPLAY").empty();
}

std::unique_ptr<Platform> CreatePlatform(const Environment& env)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "platform: SDL could not start: %s\n", SDL_GetError());
        return nullptr;
    }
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
