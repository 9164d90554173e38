#pragma once

#include "engine/core/Base.h"
#include "engine/core/ErrorBox.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/InputMgr.h"
#include "platform/input/InputResult.h"

#include <cstdint>

namespace engine {

// Creates a system device (keyboard or mouse) on the input manager's system with `create`, sets
// its cooperative level and acquires it. Each failing step sets the owner's error word and shows
// it in a stop box, which ends the program; a missing input system counts as a failed step. Null
// when the device could not be made.
template <typename Create> auto SetUpSystemDevice(Base& owner, Create create, std::uint32_t cooperation)
{
    namespace pi = platform::inputresult;
    const auto fail = [&](std::uint32_t code) {
        owner.SetError(code);
        owner.ShowError(ErrorBox::kStop, ErrorBox::kOk);
    };
    platform::InputSystem* system = TheInputMgr ? TheInputMgr->GetInputSystem() : nullptr;
    std::uint32_t result = pi::kNotInitialized;
    decltype(create(*system, result)) device;
    if (system)
        device = create(*system, result);
    if (!device) {
        fail(result == pi::kOk ? pi::kDeviceNotFound : result);
        return device;
    }
    if (result = device->SetCooperativeLevel(cooperation); !pi::Succeeded(result))
        fail(result);
    if (result = device->Acquire(); !pi::Succeeded(result))
        fail(result);
    return device;
}

// Unacquires the device and lets go of it; nothing without one.
template <typename Pointer> void ReleaseDevice(Pointer& device)
{
    if (!device)
        return;
    device->Unacquire();
    device.reset();
}

} // namespace engine
