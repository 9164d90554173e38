#pragma once

#include <cstdint>

namespace platform {

// Maps a raw axis reading (-32768..32767) into a device's range with its dead zone: readings
// within the dead zone give the centre, the rest of the travel is spread over the whole range,
// so full deflection still reaches the bounds.
class AxisScale {
public:
    static constexpr std::int32_t kRawMin = -32768;
    static constexpr std::int32_t kRawMax = 32767;
    static constexpr std::uint32_t kFullDeadZone = 10000;

    void SetRange(std::int32_t min, std::int32_t max)
    {
        min_ = min;
        max_ = max;
    }
    // Clamped to kFullDeadZone.
    void SetDeadZone(std::uint32_t tenThousandths)
    {
        deadZone_ = tenThousandths > kFullDeadZone ? kFullDeadZone : tenThousandths;
    }
    std::int32_t Map(std::int32_t raw) const;

private:
    std::int32_t min_ = kRawMin;
    std::int32_t max_ = kRawMax;
    std::uint32_t deadZone_ = 0;
};

} // namespace platform
