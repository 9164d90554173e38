/*
 * Computes length, unit vector and cross product, with Length built on Dot.
 */
#include "engine/render/Vector3.h"

#include <cmath>

namespace engine {

float Vector3::Length() const
{
    return std::sqrt(Dot(*this));
}

Vector3 Vector3::Normalised() const
{
    const float length = Length();
    // The negated test also catches a NaN length. For (3, 0, 4) the length is 5 and the result
    // (0.6, 0, 0.8).
    if (!(length > 0.0f))
        return *this;
    return { x / length, y / length, z / length };
}

Vector3 Vector3::Cross(const Vector3& other) const
{
    return { y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x };
}

} // namespace engine
