/*
 * Finds the attached joysticks, prepares them for exclusive background use and hands them out.
 * Activate borrows the platform's input system and enumerates; joysticks that pass their set-up go
 * into TheJoystickTable, from which CreateNextJoystick takes entries in order. A failure on one
 * joystick is recorded in the table and the others are still tried.
 */
#include "engine/input/InputMgr.h"

#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/input/Joystick.h"
#include "engine/input/JoystickTable.h"
#include "platform/input/InputResult.h"

#include <cstdio>

namespace engine {
namespace {

namespace pi = platform::inputresult;

// Failures of a joystick's set-up are noted for the developer; the user sees the stop box.
void DebugOutput(const char* text)
{
    std::fputs(text, stderr);
}

} // namespace

ClassId InputMgr::GetClassId() const
{
    return kClassId;
}

bool InputMgr::IsA(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Device::IsKindOf(id);
}

void InputMgr::Activate()
{
    if (!system_) {
        system_ = Engine::IsAttached() ? Engine::Platform().input.get() : nullptr;
        if (!system_) {
            SetError(pi::kNotInitialized);
            return;
        }
    }
    Enumerate();
}

void InputMgr::Deactivate()
{
    // Joysticks not handed out go with the system they belong to; handed-out ones stay with their
    // Joystick until it lets go.
    for (auto& device : TheJoystickTable.interfaces)
        device.reset();
    // Only the pointer is dropped, since the platform owns the system. The table's count and next
    // keep their values, which is why CreateNextJoystick checks for an emptied entry.
    system_ = nullptr;
}

void InputMgr::ShowLastFailure()
{
    if (TheJoystickTable.lastFailure == 0)
        return;
    SetError(TheJoystickTable.lastFailure);
    ShowError(ErrorBox::kStop, ErrorBox::kOk);
}

void InputMgr::EnumeratePass(bool forceFeedbackOnly)
{
    for (const platform::JoystickInfo& instance : system_->EnumJoysticks(forceFeedbackOnly))
        OnJoystickFound(instance);
    // Shown after the whole pass, so several failures give one box, for the last of them.
    ShowLastFailure();
}

void InputMgr::Enumerate()
{
    EnumeratePass(true);
    // A joystick sets found only once it is fully set up, so the second pass also runs when
    // force-feedback joysticks were present but all failed.
    if (!TheJoystickTable.found)
        EnumeratePass(false);
}

void InputMgr::OnJoystickFound(const platform::JoystickInfo& instance)
{
    JoystickTable& table = TheJoystickTable;
    std::uint32_t result = pi::kOk;
    std::unique_ptr<platform::JoystickDevice> device = system_->CreateJoystick(instance.instance, result);
    if (!device) {
        // A null device with a success code still has to count as a failure, so a failure code is
        // put in its place.
        table.lastFailure = result == pi::kOk ? pi::kDeviceNotFound : result;
        DebugOutput(kCreateDeviceFailed);
        return;
    }
    result = device->SetCooperativeLevel(platform::cooperation::kExclusive | platform::cooperation::kBackground);
    if (!pi::Succeeded(result)) {
        table.lastFailure = result;
        DebugOutput(kSetCooperativeLevelFailed);
        return;
    }
    // The properties in this order; the first refusal ends the set-up.
    using platform::JoystickAxis;
    result = device->SetRange(JoystickAxis::X, kAxisMin, kAxisMax);
    if (pi::Succeeded(result))
        result = device->SetRange(JoystickAxis::Y, kAxisMin, kAxisMax);
    // With the axes at -100..100, a dead zone of 2000 ten-thousandths covers 20 units either side
    // of the centre.
    if (pi::Succeeded(result))
        result = device->SetDeadZone(JoystickAxis::Y, kDeadZone);
    if (pi::Succeeded(result))
        result = device->SetDeadZone(JoystickAxis::X, kDeadZone);
    if (!pi::Succeeded(result)) {
        table.lastFailure = result;
        DebugOutput(kSetPropertyFailed);
        return;
    }
    // A joystick found when the table is full is set up and let go again.
    if (table.count >= JoystickTable::kMaxJoysticks)
        return;
    table.interfaces[table.count] = std::move(device);
    table.records[table.count] = instance;
    ++table.count;
    table.found = true;
}

Joystick* InputMgr::CreateNextJoystick()
{
    JoystickTable& table = TheJoystickTable;
    if (table.next >= table.count || !table.interfaces[table.next])
        return nullptr;
    const std::uint32_t result = table.interfaces[table.next]->Acquire();
    // kNoEffect is accepted because an entry that is handed out again may already be acquired. On
    // a failure next stays put, so a later call tries the same joystick again.
    if (result != pi::kOk && result != pi::kNoEffect) {
        SetError(result);
        return nullptr;
    }
    auto* joystick = new Joystick();
    joystick->SetDevice(table.interfaces[table.next], table.records[table.next]);
    ++table.next;
    return joystick;
}

} // namespace engine
