/*
 * Merges several devices into one virtual set of buttons. Each virtual button has one binding per
 * slot, made of a device and that device's own code, and a query is true when any bound device
 * answers true. The direction comes from a separate list of sources. Answers rest on the devices'
 * latest snapshots, so the devices must be updated first.
 */
#include "engine/input/VJoystick.h"

#include "engine/input/InputGlobals.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "platform/input/ScanCode.h"

namespace engine {
namespace {

namespace dik = platform::dik;

// The keyboard's bindings, by virtual button.
constexpr std::uint8_t kDefaultKeys[VJoystick::kButtons] = {
    dik::kLControl, dik::kLShift, dik::kLMenu, dik::kSpace, // 0-3
    dik::kZ, dik::kX, dik::kC, dik::kV, // 4-7
    dik::kTab, // 8
    dik::kEscape, dik::kDigit1, dik::kDigit2, dik::kDigit3, dik::kDigit4, dik::kDigit5, dik::kDigit6, dik::kDigit7,
    dik::kDigit8, dik::kDigit9, dik::kDigit0, // 9-19
    dik::kI, dik::kU, dik::kJ, dik::kK, dik::kL, // 20-24
    dik::kM, dik::kN, dik::kH, // 25-27
    dik::kRight, dik::kLeft, dik::kUp, dik::kDown, // 28-31
};

} // namespace

VJoystick::VJoystick()
{
    SetDefaultMap();
}

ClassId VJoystick::GetClassId() const
{
    return kClassId;
}

bool VJoystick::IsA(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Input::IsA(id);
}

void VJoystick::SetDefaultMap()
{
    // Drops earlier bindings, then binds the devices that exist at this moment; for one created
    // later this has to run again. With all three present, virtual button 0 answers to joystick
    // button 0, the left mouse button and the left Control key.
    ButtonMap = {};
    DirectionSources = {};
    if (TheJoystick) {
        for (std::uint32_t button = 0; button < kButtons; ++button)
            MapButton(button, 0, TheJoystick, button);
        SetDirectionSource(TheJoystick, 0);
    }
    if (TheMouse) {
        MapButton(0, 1, TheMouse, 0);
        MapButton(1, 1, TheMouse, 1);
    }
    if (TheKeyboard) {
        for (std::uint32_t button = 0; button < kButtons; ++button)
            MapButton(button, 2, TheKeyboard, kDefaultKeys[button]);
    }
    // A null mouse leaves the slot empty, which GetDirection skips.
    SetDirectionSource(TheMouse, 1);
}

void VJoystick::MapButton(std::uint32_t button, std::uint32_t slot, Input* device, std::uint32_t code)
{
    // A new binding replaces the one in the same slot; out-of-range buttons and slots are ignored.
    if (button < kButtons && slot < kSlots)
        ButtonMap[slot][button] = { device, code };
}

void VJoystick::SetDirectionSource(Input* device, std::uint32_t slot)
{
    if (slot < kSlots)
        DirectionSources[slot] = device;
}

template <typename Query> bool VJoystick::AnySlot(std::uint32_t button, Query query) const
{
    if (button >= kButtons)
        return false;
    for (const auto& slot : ButtonMap) {
        const Binding& binding = slot[button];
        // Edges are judged per device: with the default map, pressing Space while joystick button
        // 3 is held still gives WasPressed for button 3.
        if (binding.device && query(*binding.device, binding.code))
            return true;
    }
    return false;
}

bool VJoystick::WasPressed(std::uint32_t button) const
{
    return AnySlot(button, [](const Input& device, std::uint32_t code) { return device.WasPressed(code); });
}

bool VJoystick::WasReleased(std::uint32_t button) const
{
    return AnySlot(button, [](const Input& device, std::uint32_t code) { return device.WasReleased(code); });
}

bool VJoystick::IsDown(std::uint32_t button) const
{
    return AnySlot(button, [](const Input& device, std::uint32_t code) { return device.IsDown(code); });
}

DirectionCode VJoystick::GetDirection() const
{
    // Slot order is priority: by default the mouse's movement counts only while the joystick gives
    // no direction.
    for (const Input* source : DirectionSources) {
        if (source) {
            if (const DirectionCode code = source->GetDirection(); code != direction::kNone)
                return code;
        }
    }
    return direction::kNone;
}

void VJoystick::GetAxis(float& x, float& y) const
{
    // The sources' axes are not merged, so steering through this object goes by GetDirection.
    x = 0.0f;
    y = 0.0f;
}

} // namespace engine
