#pragma once

#include <cstdint>

namespace engine {

class Application;

// The one application object, made by the game before the window class is registered.
extern Application* TheApplication;

// Application states.
inline constexpr std::uint32_t kStateRunning = 0;
inline constexpr std::uint32_t kStateClockStopped = 1;
inline constexpr std::uint32_t kStatePaused = 2;
inline constexpr std::uint32_t kStateLoading = 3;
inline constexpr std::uint32_t kStateQuit = 4;

extern std::uint32_t ApplicationState;
extern std::uint32_t PreviousApplicationState;

// The main loop's clock for the frame, in milliseconds of the platform clock.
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

// Start-up flags that the command line sets and the display set-up reads.
extern bool Windowed;
extern bool PreferPrimaryDriver;
extern bool LowResolution;
extern bool UseRasteriser;
// The display's render mode: 0 hardware, 1 the engine's rasteriser, 2 emulation.
inline constexpr std::uint32_t kRenderHardware = 0;
inline constexpr std::uint32_t kRenderRasteriser = 1;
inline constexpr std::uint32_t kRenderEmulation = 2;
extern std::uint32_t RenderMode;

// Stores the previous state and the new one; returns the previous state.
std::uint32_t SetApplicationState(std::uint32_t state);

// Sets FrameRate and the limiter's period with it.
void SetFrameRate(float rate);

// Elapsed milliseconds x rate x 0.001, clamped to 1.0-2.5 (1.0 for a result that is not a number).
float ComputeFrameFactor(std::uint32_t elapsed, float rate);

// Puts every global of the application shell back to its start value.
void ResetApplicationGlobals();

} // namespace engine
