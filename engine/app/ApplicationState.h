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

// Stores the previous state and the new one; returns the previous state.
std::uint32_t SetApplicationState(std::uint32_t state);

// Puts the application object and its state back to their start values.
void ResetApplicationState();

} // namespace engine
