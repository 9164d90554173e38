#pragma once

#include "engine/input/Input.h"
#include "platform/input/InputDevice.h"

#include <array>
#include <memory>

namespace engine {

// The system keyboard, queried by scan code.
class Keyboard : public Input {
public:
    static constexpr ClassId kClassId = 0x2034;

    Keyboard();
    ~Keyboard() override;

    ClassId GetClassId() const override;
    bool IsA(std::uint32_t id) const override;

    // Creates the device on the input manager's system, sets it up and acquires it. Each failing
    // step sets the error word and shows it in a stop box; nothing happens with an error already set.
    void Activate() override;
    void Deactivate() override;
    // A failed read keeps the last keys in both snapshots, so no key is seen pressed; the error
    // word records the failure but does not stop later reads.
    void Update() override;
    DirectionCode GetDirection() const override;
    void GetAxis(float& x, float& y) const override;
    bool WasPressed(std::uint32_t key) const override;
    bool WasReleased(std::uint32_t key) const override;
    bool IsDown(std::uint32_t key) const override;

    // Scan codes indexed by direction code; only the odd entries are used. The player may replace
    // the four straight keys; the diagonal keys keep their defaults.
    std::array<std::uint32_t, 17> DirectionKeys;

private:
    std::unique_ptr<platform::KeyboardDevice> device_;
    std::array<std::uint8_t, 256> keys_ {};
    std::array<std::uint8_t, 256> previous_ {};
};

} // namespace engine
