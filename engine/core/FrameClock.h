#pragma once

#include <cstdint>

namespace engine {

// The main loop's clock for the frame, in milliseconds of the platform clock. The application's
// loop advances it; everything that moves with time reads it.
extern std::uint32_t CurrentTime;
extern std::uint32_t FrameTime; // since the previous accepted frame; 0 on a screen's first frame
extern std::uint32_t ModeTime; // since the current screen became current
extern float FrameFactor; // FrameTime x FrameRate x 0.001, within 1.0 to 2.5
extern float FrameRate; // 15 in the engine; the game sets its own with SetFrameRate
extern float FramePeriod; // one second divided by FrameRate, in milliseconds
extern bool FrameLimiter;
// The start of the last accepted frame and of the current screen.
extern std::uint32_t LastFrameStart;
extern std::uint32_t ScreenStart;

inline constexpr float kEngineFrameRate = 15.0f;

// Sets FrameRate and the limiter's period with it.
void SetFrameRate(float rate);

// Elapsed milliseconds x rate x 0.001, clamped to 1.0-2.5 (1.0 for a result that is not a number).
float ComputeFrameFactor(std::uint32_t elapsed, float rate);

// Puts the frame clock back to its start values.
void ResetFrameClock();

} // namespace engine
