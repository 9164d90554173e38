#pragma once

#include "platform/d3d/Types3D.h"
#include "puzzle/game/BoardScene.h"

#include <optional>

namespace puzzle::rm {

// Vector arithmetic on scene coordinates (left-handed: x right, y up, z into the screen).
Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& v, float s);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
// The vector scaled to length 1; the zero vector stays zero.
Vector3 Normalised(const Vector3& v);

// Row-vector transforms, as the 3D device takes them: p' = p * M.
Vector3 TransformPoint(const Vector3& p, const platform::Matrix4& m);
Vector3 TransformDirection(const Vector3& d, const platform::Matrix4& m);
platform::Matrix4 Translation(const Vector3& t);
platform::Matrix4 Scaling(const Vector3& s);
// The rotation whose z axis points along `direction` and whose y axis is `up` made perpendicular
// to it; nothing when the two are parallel or either is zero.
std::optional<platform::Matrix4> Orientation(const Vector3& direction, const Vector3& up);
// The inverse of an invertible matrix; nothing for a singular one.
std::optional<platform::Matrix4> Inverse(const platform::Matrix4& m);

} // namespace puzzle::rm
