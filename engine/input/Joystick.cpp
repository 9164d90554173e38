/*
 * Answers the queries from two snapshots of one device, state_ and previous_. Update copies the
 * current snapshot to the previous one and then reads the device; presses and releases come from
 * comparing the two, so they last from one Update to the next.
 */
#include "engine/input/Joystick.h"

#include "engine/input/ButtonEdges.h"
#include "engine/input/DeviceSetup.h"
#include "platform/input/InputResult.h"

namespace engine {
namespace {

namespace pi = platform::inputresult;

} // namespace

Joystick::Joystick() = default;
Joystick::~Joystick() = default;

ClassId Joystick::GetClassId() const
{
    return kClassId;
}

bool Joystick::IsA(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Input::IsA(id);
}

void Joystick::SetDevice(std::shared_ptr<platform::JoystickDevice> device, const platform::JoystickInfo& instance)
{
    device_ = std::move(device);
    instance_ = instance;
}

void Joystick::Activate()
{
    Device::Activate();
}

void Joystick::Deactivate()
{
    ReleaseDevice(device_);
    Device::Deactivate();
}

void Joystick::Update()
{
    if (HasError() || !device_)
        return;
    previous_ = state_;
    std::uint32_t result = device_->Poll();
    // A lost device gets one Acquire and one more Poll per Update. If that Poll fails too, the
    // error is set and both snapshots stay equal, so no button shows an edge.
    if (result == pi::kInputLost || result == pi::kNotAcquired) {
        device_->Acquire();
        result = device_->Poll();
    }
    if (pi::Succeeded(result))
        result = device_->GetState(state_);
    if (!pi::Succeeded(result))
        SetError(result);
}

bool Joystick::IsDown(std::uint32_t button) const
{
    return buttons::Down(state_.buttons, button);
}

bool Joystick::WasPressed(std::uint32_t button) const
{
    return buttons::Pressed(state_.buttons, previous_.buttons, button);
}

bool Joystick::WasReleased(std::uint32_t button) const
{
    return buttons::Released(state_.buttons, previous_.buttons, button);
}

DirectionCode Joystick::GetDirection() const
{
    return DirectionFromAxes(state_.x, state_.y);
}

void Joystick::GetAxis(float& x, float& y) const
{
    // The manager set the axes to -100..100, so a full deflection of -100 gives -1.0.
    x = static_cast<float>(state_.x) * 0.01f;
    y = static_cast<float>(state_.y) * 0.01f;
}

void Joystick::Refresh()
{
    // Cleared first, so that without a device no old capabilities remain.
    caps_ = {};
    if (device_)
        device_->GetCapabilities(caps_);
}

std::uint32_t Joystick::GetButtonCount()
{
    Refresh();
    return caps_.buttons;
}

} // namespace engine
