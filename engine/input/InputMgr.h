#pragma once

#include "engine/core/Device.h"
#include "platform/input/InputSystem.h"

namespace engine {

class Joystick;

// Owns the program's use of the input system: finds and sets up the attached joysticks once when
// activated, recording them in TheJoystickTable, and hands them out one by one. The keyboard and
// the mouse create their devices on its system. It is never ticked.
class InputMgr : public Device {
public:
    static constexpr ClassId kClassId = 0x2030;
    // Axis range and dead zone (ten-thousandths of the half range) of every joystick.
    static constexpr std::int32_t kAxisMin = -100;
    static constexpr std::int32_t kAxisMax = 100;
    static constexpr std::uint32_t kDeadZone = 2000;

    static constexpr const char* kCreateDeviceFailed = "IDirectInput::CreateDevice FAILED\n";
    static constexpr const char* kSetCooperativeLevelFailed = "IDirectInputDevice::SetCooperativeLevel FAILED\n";
    static constexpr const char* kSetPropertyFailed = "IDirectInputDevice::SetProperty FAILED\n";

    ClassId GetClassId() const override;
    // The manager's own kind test.
    virtual bool IsA(std::uint32_t id) const;

    // Takes the platform's input system and enumerates the joysticks; without one the error word
    // is set and nothing is recorded. Does not join the device lists.
    void Activate() override;
    // Lets go of the input system and of the joysticks not handed out.
    void Deactivate() override;

    // The next recorded joystick as a new, not yet activated Joystick that the caller owns; null
    // when none is left or it cannot be acquired (the error word then holds why).
    Joystick* CreateNextJoystick();

    // Null until activated.
    platform::InputSystem* GetInputSystem() const { return system_; }

private:
    // Force-feedback joysticks first; the others only when there is none.
    void Enumerate();
    void EnumeratePass(bool forceFeedbackOnly);
    void OnJoystickFound(const platform::JoystickInfo& instance);
    void ShowLastFailure();

    platform::InputSystem* system_ = nullptr;
};

} // namespace engine
