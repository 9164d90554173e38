/*
 * Assembles a Platform from headless parts, configured by environment variables. The clock is made
 * before the parts that take a reference to it, and one parsed input script serves both the window
 * and the input devices. A bad clock step or an unreadable script is reported on standard error
 * and replaced by a default, so creation carries on.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/draw/headless/HeadlessPresenter.h"
#include "platform/input/headless/HeadlessInput.h"
#include "platform/msgbox/headless/HeadlessMessageBox.h"
#include "platform/progress/headless/HeadlessProgressDialog.h"
#include "platform/sound/MixerSoundDevice.h"
#include "platform/sound/headless/HeadlessSoundOutput.h"
#include "platform/sound/headless/HeadlessWaveOut.h"
#include "platform/window/headless/HeadlessAppWindow.h"

#include <cstdio>
#include <fstream>

namespace platform::headless {
namespace {

// PLATFORM_FIXED_STEP_MS makes the run deterministic: every clock reading moves on by the step.
std::unique_ptr<Clock> MakeClock(const Environment& env)
{
    const std::string step = env.Get("PLATFORM_FIXED_STEP_MS");
    if (!step.empty()) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(step.c_str(), &end, 10);
        // The whole text has to be a number in range: "16" passes, "16ms" stops at the m, and "0"
        // and "1001" are out of bounds. "-5" fails too, since strtoul wraps it to a huge value.
        // Rejected text falls through to the system clock.
        if (end && *end == '\0' && value > 0 && value <= 1000)
            return std::make_unique<FixedStepClock>(static_cast<std::uint32_t>(value));
        std::fprintf(
            stderr, "platform: PLATFORM_FIXED_STEP_MS=%s is not a step of 1 to 1000 ms; ignored\n", step.c_str());
    }
    return std::make_unique<SystemClock>();
}

InputScript ReadScript(const Environment& env)
{
    const std::string path = env.Get("PLATFORM_INPUT_SCRIPT");
    // With no script named, the run simply has an empty one, and nothing is printed.
    if (path.empty())
        return {};
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "platform: input script %s cannot be read\n", path.c_str());
        return {};
    }
    std::vector<std::string> errors;
    InputScript script = InputScript::Parse(in, errors);
    // Parse errors are only reported; whatever script Parse returned is still used.
    for (const std::string& error : errors)
        std::fprintf(stderr, "platform: input script %s, %s\n", path.c_str(), error.c_str());
    return script;
}

} // namespace

std::unique_ptr<Platform> CreatePlatform(const Environment& env)
{
    auto platform = std::make_unique<Platform>(env);
    platform->backendName = "headless";
    // Has to be set before the window, sound, wave output and input below, which are built with
    // *platform->clock.
    platform->clock = MakeClock(env);
    platform->messageBox = std::make_unique<HeadlessMessageBox>(env.Get("PLATFORM_MESSAGEBOX_ANSWERS"));
    platform->process = std::make_unique<SystemProcess>();
    platform->progress = std::make_unique<HeadlessProgressDialog>();
    // The window and the input devices each take their own events from one copy of the script.
    const InputScript script = ReadScript(env);
    platform->window = std::make_unique<HeadlessAppWindow>(*platform->clock, script);
    // The window is given the address of a member of the Platform. That object is on the heap, so
    // the address stays good when the unique_ptr is returned.
    platform->window->SetSingleInstance(&platform->instance);
    platform->display
        = std::make_unique<Display>(std::make_unique<HeadlessPresenter>(), DisplayConfig::FromEnvironment(env));
    platform->sound = std::make_unique<MixerSoundDevice>(
        std::make_unique<HeadlessSoundOutput>(*platform->clock, env.Get("PLATFORM_SOUND_RECORD")));
    // Movies play their sound on the platform clock; PLATFORM_WAVEOUT_RECORD keeps it in a wave file.
    platform->waveOut = std::make_unique<HeadlessWaveOut>(*platform->clock, env.Get("PLATFORM_WAVEOUT_RECORD"));
    platform->input = std::make_unique<HeadlessInput>(*platform->clock, script);
    return platform;
}

} // namespace platform::headless
