#include "platform/input/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::int32_t AxisScale::Map(std::int32_t raw) const
{
    // -1..1 around the centre; the raw range is one step longer below zero.
    const double clamped = std::clamp(raw, kRawMin, kRawMax);
    const double unit = clamped < 0 ? clamped / -double(kRawMin) : clamped / double(kRawMax);
    const double zone = deadZone_ / double(kFullDeadZone);
    double travel = 0.0;
    if (std::fabs(unit) > zone && zone < 1.0)
        travel = std::copysign((std::fabs(unit) - zone) / (1.0 - zone), unit);
    const double centre = (double(min_) + double(max_)) / 2.0;
    const double half = (double(max_) - double(min_)) / 2.0;
    // The centre of an even-sized range such as the raw one lies between two values: rest reads 0.
    if (travel == 0.0)
        return static_cast<std::int32_t>(std::trunc(centre));
    return static_cast<std::int32_t>(std::lround(centre + travel * half));
}

} // namespace platform
