/*
 * Turns a pair of axes into one of eight directions, and the direction a subclass reports into a
 * byte angle.
 */
#include "engine/input/Input.h"

#include <cstdlib>

namespace engine {

ClassId Input::GetClassId() const
{
    return kClassId;
}

bool Input::IsA(std::uint32_t id) const
{
    // Only the low 16 bits are compared here, while Device gets the whole value.
    return (id & 0xFFFF) == kClassId || Device::IsKindOf(id);
}

bool Input::GetHeading(std::uint8_t& heading) const
{
    const DirectionCode code = GetDirection();
    if (code == direction::kNone)
        return false;
    // Codes run over the odd numbers 1 to 15, so left gives 5 * 16 - 16 = 64 and the largest,
    // up-right, gives 224, which fits a byte.
    heading = static_cast<std::uint8_t>(code * 16 - 16);
    return true;
}

DirectionCode Input::DirectionFromAxes(std::int32_t x, std::int32_t y)
{
    using namespace direction;
    if (x == 0 && y == 0)
        return kNone;
    constexpr double kStraightRatio = 2.3;
    // Widened before abs, because the magnitude of the lowest 32-bit value does not fit in 32
    // bits.
    const double ax = std::abs(double(x));
    const double ay = std::abs(double(y));
    // With x 100 and y 40, 40 * 2.3 = 92 is below 100 and gives right; y 44 gives 101.2 and so
    // down-right.
    const bool horizontal = ay * kStraightRatio < ax;
    const bool vertical = ax * kStraightRatio < ay;
    if (x >= 0 && y <= 0)
        return horizontal ? kRight : vertical ? kUp : kUpRight;
    if (x >= 0)
        return horizontal ? kRight : vertical ? kDown : kDownRight;
    if (y >= 0)
        return horizontal ? kLeft : vertical ? kDown : kDownLeft;
    return horizontal ? kLeft : vertical ? kUp : kUpLeft;
}

} // namespace engine
