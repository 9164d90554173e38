/*
 * Holds the state and timing values that the main loop shares with the rest of the engine, and the
 * few functions that keep related ones consistent. Changing the rate or the state through its
 * setter also updates the period or the previous state.
 */
#include "engine/app/ApplicationGlobals.h"

#include "engine/core/GlobalState.h"

#include <cmath>

namespace engine {

Application* TheApplication = nullptr;
std::uint32_t ApplicationState = kStateRunning;
std::uint32_t PreviousApplicationState = kStateRunning;
std::uint32_t CurrentTime = 0;
std::uint32_t FrameTime = 0;
std::uint32_t ModeTime = 0;
float FrameFactor = 1.0f;
float FrameRate = kEngineFrameRate;
float FramePeriod = 1000.0f / kEngineFrameRate;
bool FrameLimiter = true;
std::uint32_t LastFrameStart = 0;
std::uint32_t ScreenStart = 0;
bool Windowed = false;
bool PreferPrimaryDriver = false;
bool LowResolution = false;
bool UseRasteriser = false;
std::uint32_t RenderMode = kRenderHardware;

std::uint32_t SetApplicationState(std::uint32_t state)
{
    // Saved before the overwrite. Setting the same state twice makes both values equal, so the
    // state before that is lost.
    PreviousApplicationState = ApplicationState;
    ApplicationState = state;
    return PreviousApplicationState;
}

void SetFrameRate(float rate)
{
    FrameRate = rate;
    // A rate of 15 gives about 66.7 ms, a rate of 20 gives 50 ms; the rate must be above zero.
    FramePeriod = 1000.0f / rate;
}

float ComputeFrameFactor(std::uint32_t elapsed, float rate)
{
    const float factor = static_cast<float>(elapsed) * rate * 0.001f;
    // NaN fails both range comparisons and would be returned as it is, so it is tested by name. At
    // rate 15, 100 ms gives 1.5, while 200 ms gives 3.0 and is cut to 2.5.
    if (std::isnan(factor) || factor < 1.0f)
        return 1.0f;
    return factor > 2.5f ? 2.5f : factor;
}

void ResetApplicationGlobals()
{
    TheApplication = nullptr;
    ApplicationState = kStateRunning;
    PreviousApplicationState = kStateRunning;
    CurrentTime = FrameTime = ModeTime = 0;
    FrameFactor = 1.0f;
    SetFrameRate(kEngineFrameRate);
    FrameLimiter = true;
    LastFrameStart = ScreenStart = 0;
    Windowed = PreferPrimaryDriver = LowResolution = UseRasteriser = false;
    RenderMode = kRenderHardware;
}

namespace {
[[maybe_unused]] const bool kApplicationGlobalsRegistered = globals::Register(
    { "TheApplication", "ApplicationState", "PreviousApplicationState", "CurrentTime", "FrameTime", "ModeTime",
        "FrameFactor", "FrameRate", "FramePeriod", "FrameLimiter", "LastFrameStart", "ScreenStart", "Windowed",
        "PreferPrimaryDriver", "LowResolution", "UseRasteriser", "RenderMode" },
    ResetApplicationGlobals);
} // namespace

} // namespace engine
