/*
 * Holds the frame timing globals and turns elapsed milliseconds into a bounded movement factor.
 * ResetFrameClock is registered with the globals, so ResetAll restores them too.
 */
#include "engine/core/FrameClock.h"

#include "engine/core/GlobalState.h"

#include <cmath>

namespace engine {

std::uint32_t CurrentTime = 0;
std::uint32_t FrameTime = 0;
std::uint32_t ModeTime = 0;
float FrameFactor = 1.0f;
float FrameRate = kEngineFrameRate;
float FramePeriod = 1000.0f / kEngineFrameRate;
bool FrameLimiter = true;
std::uint32_t LastFrameStart = 0;
std::uint32_t ScreenStart = 0;

void SetFrameRate(float rate)
{
    FrameRate = rate;
    FramePeriod = 1000.0f / rate;
}

float ComputeFrameFactor(std::uint32_t elapsed, float rate)
{
    const float factor = static_cast<float>(elapsed) * rate * 0.001f;
    // A NaN would fail both comparisons and slip through the clamp, hence its own test. At rate
    // 15, 40 ms gives 0.6 and so 1.0, 100 ms gives 1.5, and 200 ms gives 3.0 and so 2.5.
    if (std::isnan(factor) || factor < 1.0f)
        return 1.0f;
    return factor > 2.5f ? 2.5f : factor;
}

void ResetFrameClock()
{
    CurrentTime = FrameTime = ModeTime = 0;
    FrameFactor = 1.0f;
    // Going through SetFrameRate restores FramePeriod together with the rate.
    SetFrameRate(kEngineFrameRate);
    FrameLimiter = true;
    LastFrameStart = ScreenStart = 0;
}

namespace {
[[maybe_unused]] const bool kFrameClockRegistered
    = globals::Register({ "CurrentTime", "FrameTime", "ModeTime", "FrameFactor", "FrameRate", "FramePeriod",
                            "FrameLimiter", "LastFrameStart", "ScreenStart" },
        ResetFrameClock);
} // namespace

} // namespace engine
