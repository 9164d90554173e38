/*
 * Vector and matrix arithmetic for row vectors, where a matrix's first three rows are the images
 * of the axes and its fourth row is the translation. Products therefore read left to right in the
 * order they apply. The functions keep no state, and the two that can fail, building an
 * orientation and inverting, answer with an empty optional.
 */
#include "puzzle/retained/Geometry.h"

#include <cmath>

namespace puzzle::rm {

Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
Vector3 operator*(const Vector3& v, float s)
{
    return { v.x * s, v.y * s, v.z * s };
}
float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

Vector3 Normalised(const Vector3& v)
{
    const float length = std::sqrt(Dot(v, v));
    // The test avoids dividing by zero, and callers can recognise a vector without direction by
    // its zero result.
    return length > 0 ? v * (1.0f / length) : Vector3 {};
}

Vector3 TransformPoint(const Vector3& p, const platform::Matrix4& m)
{
    const auto& r = m.m;
    // The point counts as having a fourth coordinate of 1, which adds row 3; no division by a
    // resulting w follows.
    return { p.x * r[0][0] + p.y * r[1][0] + p.z * r[2][0] + r[3][0],
        p.x * r[0][1] + p.y * r[1][1] + p.z * r[2][1] + r[3][1],
        p.x * r[0][2] + p.y * r[1][2] + p.z * r[2][2] + r[3][2] };
}

Vector3 TransformDirection(const Vector3& d, const platform::Matrix4& m)
{
    const auto& r = m.m;
    // Row 3 is left out, because moving the origin does not change a direction.
    return { d.x * r[0][0] + d.y * r[1][0] + d.z * r[2][0], d.x * r[0][1] + d.y * r[1][1] + d.z * r[2][1],
        d.x * r[0][2] + d.y * r[1][2] + d.z * r[2][2] };
}

platform::Matrix4 Translation(const Vector3& t)
{
    platform::Matrix4 m;
    // The other rows keep the identity that a new Matrix4 holds.
    m.m[3] = { t.x, t.y, t.z, 1 };
    return m;
}

platform::Matrix4 Scaling(const Vector3& s)
{
    platform::Matrix4 m;
    m.m[0][0] = s.x;
    m.m[1][1] = s.y;
    m.m[2][2] = s.z;
    return m;
}

std::optional<platform::Matrix4> Orientation(const Vector3& direction, const Vector3& up)
{
    const Vector3 z = Normalised(direction);
    // The order of the cross product gives the handedness: up (0,1,0) and z (0,0,1) give x
    // (1,0,0). Parallel inputs give the zero vector, caught below.
    const Vector3 x = Normalised(Cross(up, z));
    if (Dot(z, z) == 0 || Dot(x, x) == 0)
        return std::nullopt;
    // Already of length 1, as z and x are perpendicular unit vectors.
    const Vector3 y = Cross(z, x);
    platform::Matrix4 m;
    m.m[0] = { x.x, x.y, x.z, 0 };
    m.m[1] = { y.x, y.y, y.z, 0 };
    m.m[2] = { z.x, z.y, z.z, 0 };
    return m;
}

std::optional<platform::Matrix4> Inverse(const platform::Matrix4& in)
{
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The left half holds the input and the right half the identity; the row steps that
            // turn the left into the identity turn the right into the inverse.
            a[r][c] = in.m[r][c];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int col = 0; col < 4; ++col) {
        // Taking the largest entry in the column as pivot keeps the division from magnifying
        // rounding errors.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-12)
            return std::nullopt;
        for (int c = 0; c < 8; ++c)
            std::swap(a[col][c], a[pivot][c]);
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Saved first, since the loop overwrites a[r][col] with zero.
            const double factor = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= factor * a[col][c];
        }
    }
    platform::Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = static_cast<float>(a[r][c + 4]);
    return out;
}

} // namespace puzzle::rm
