/*
 * Keeps the application pointer and the current and previous state, and registers one function
 * that resets all three together.
 */
#include "engine/app/ApplicationState.h"

#include "engine/core/GlobalState.h"

namespace engine {

Application* TheApplication = nullptr;
std::uint32_t ApplicationState = kStateRunning;
std::uint32_t PreviousApplicationState = kStateRunning;

std::uint32_t SetApplicationState(std::uint32_t state)
{
    PreviousApplicationState = ApplicationState;
    ApplicationState = state;
    return PreviousApplicationState;
}

void ResetApplicationState()
{
    // Only the pointer is cleared; the object it named is not deleted here.
    TheApplication = nullptr;
    ApplicationState = kStateRunning;
    PreviousApplicationState = kStateRunning;
}

namespace {
// The constant exists for its initialiser, which makes the registration call.
[[maybe_unused]] const bool kApplicationStateRegistered
    = globals::Register({ "TheApplication", "ApplicationState", "PreviousApplicationState" }, ResetApplicationState);
} // namespace

} // namespace engine
