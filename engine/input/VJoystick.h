#pragma once

#include "engine/input/Input.h"

#include <array>

namespace engine {

// A virtual pad of 32 buttons, each mapped to a button or key of up to three other input objects
// (the slots), and up to three direction sources. It holds its devices without owning them: whoever
// builds it keeps them alive and rebuilds the map when one is replaced.
class VJoystick : public Input {
public:
    static constexpr ClassId kClassId = 0x2035;
    static constexpr std::size_t kSlots = 3;
    static constexpr std::size_t kButtons = 32;

    struct Binding {
        Input* device = nullptr;
        std::uint32_t code = 0;
    };

    // Starts with the default map.
    VJoystick();

    ClassId GetClassId() const override;
    bool IsA(std::uint32_t id) const override;

    // The mapped devices update themselves.
    void Update() override { }
    // The direction of the first source, in slot order, that shows one. Sources are not merged:
    // the codes of two different directions do not combine into a meaningful third one.
    DirectionCode GetDirection() const override;
    void GetAxis(float& x, float& y) const override;
    // True when the query is true for any slot's binding of the button.
    bool WasPressed(std::uint32_t button) const override;
    bool WasReleased(std::uint32_t button) const override;
    bool IsDown(std::uint32_t button) const override;

    // Clears the map, then binds the application's joystick (slot 0, every button to its own
    // number, and direction source 0), mouse (slot 1, buttons 0 and 1; direction source 1) and
    // keyboard (slot 2, fixed keys).
    void SetDefaultMap();
    // Out-of-range buttons or slots are ignored.
    void MapButton(std::uint32_t button, std::uint32_t slot, Input* device, std::uint32_t code);
    void SetDirectionSource(Input* device, std::uint32_t slot);

    std::array<std::array<Binding, kButtons>, kSlots> ButtonMap {};
    std::array<Input*, kSlots> DirectionSources {};

private:
    template <typename Query> bool AnySlot(std::uint32_t button, Query query) const;
};

} // namespace engine
