#pragma once

#include "engine/input/Input.h"
#include "platform/input/InputDevice.h"

#include <memory>

namespace engine {

// One attached joystick with its axes in -100..100 and 32 buttons. The input manager sets up its
// device and hands it over; the joystick shares it with the manager's table.
class Joystick : public Input {
public:
    static constexpr ClassId kClassId = 0x2032;

    Joystick();
    ~Joystick() override;

    ClassId GetClassId() const override;
    bool IsA(std::uint32_t id) const override;

    // The device is already acquired; this only joins the device lists.
    void Activate() override;
    // Unacquires the device and lets go of it.
    void Deactivate() override;
    // Polls and reads the device. A failure sets the error word, which ends all later updates;
    // the queries then answer from the last state.
    void Update() override;
    DirectionCode GetDirection() const override;
    // The X and Y axes as -1.0..1.0.
    void GetAxis(float& x, float& y) const override;
    bool WasPressed(std::uint32_t button) const override;
    bool WasReleased(std::uint32_t button) const override;
    bool IsDown(std::uint32_t button) const override;

    // Reads the capabilities again; their button count.
    std::uint32_t GetButtonCount();
    void Refresh();
    const platform::JoystickCaps& Capabilities() const { return caps_; }

    // What enumeration said of the joystick; the product name tells known gamepads apart.
    const platform::JoystickInfo& Instance() const { return instance_; }
    void SetDevice(std::shared_ptr<platform::JoystickDevice> device, const platform::JoystickInfo& instance);
    const platform::JoystickState& State() const { return state_; }

private:
    std::shared_ptr<platform::JoystickDevice> device_;
    platform::JoystickInfo instance_;
    platform::JoystickState state_;
    platform::JoystickState previous_;
    platform::JoystickCaps caps_;
};

} // namespace engine
