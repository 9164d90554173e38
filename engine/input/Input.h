#pragma once

#include "engine/core/Device.h"

#include <cstdint>

namespace engine {

// 0 for no direction; the eight directions are odd, turning anticlockwise from up in steps of 2.
using DirectionCode = std::uint32_t;

namespace direction {
inline constexpr DirectionCode kNone = 0;
inline constexpr DirectionCode kUp = 1;
inline constexpr DirectionCode kUpLeft = 3;
inline constexpr DirectionCode kLeft = 5;
inline constexpr DirectionCode kDownLeft = 7;
inline constexpr DirectionCode kDown = 9;
inline constexpr DirectionCode kDownRight = 11;
inline constexpr DirectionCode kRight = 13;
inline constexpr DirectionCode kUpRight = 15;
} // namespace direction

// An input device ticked once a frame. Each query is answered from this frame's snapshot and the
// one before, so a button counts as pressed only in the frame in which it went down. Input classes
// keep Device's IsKindOf; they are told apart with IsA.
class Input : public Device {
public:
    static constexpr ClassId kClassId = 0x2031;

    using Device::Device;

    ClassId GetClassId() const override;

    // Reads this frame's state, keeping the previous one.
    void Update() override = 0;
    virtual DirectionCode GetDirection() const = 0;
    // The analogue axes, each in -1.0..1.0.
    virtual void GetAxis(float& x, float& y) const = 0;
    // The code is the device's own button or key number.
    virtual bool WasPressed(std::uint32_t code) const = 0;
    virtual bool WasReleased(std::uint32_t code) const = 0;
    virtual bool IsDown(std::uint32_t code) const = 0;
    // True for the class's own id and the ids of its input bases, then Device's kind test.
    virtual bool IsA(std::uint32_t id) const;

    // The direction as a byte angle (256 to a turn, up 0, left 64); false without a direction.
    bool GetHeading(std::uint8_t& heading) const;

    // The direction shown by two axes (x right, y down): straight along one axis when the other's
    // magnitude times 2.3 is below this one's, diagonal otherwise.
    static DirectionCode DirectionFromAxes(std::int32_t x, std::int32_t y);
};

} // namespace engine
