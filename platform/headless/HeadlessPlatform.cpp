#include "platform/headless/HeadlessPlatform.h"

#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/headless/HeadlessSoundOutput.h"
#include "platform/win/headless/HeadlessMessageBox.h"

namespace platform::headless {

std::unique_ptr<Platform> CreatePlatform(const Environment& env)
{
    auto platform = std::make_unique<Platform>(env);
    platform->backendName = "headless";
    platform->clock = std::make_unique<SystemClock>();
    platform->messageBox = std::make_unique<HeadlessMessageBox>(env.Get("PLATFORM_MESSAGEBOX_ANSWERS"));
    platform->process = std::make_unique<SystemProcess>();
    platform->sound = std::make_unique<MixerSoundDevice>(
        std::make_unique<HeadlessSoundOutput>(*platform->clock, env.Get("PLATFORM_SOUND_RECORD")));
    return platform;
}

} // namespace platform::headless
