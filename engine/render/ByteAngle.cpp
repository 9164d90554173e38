/*
 * Turns byte angles into rotation matrices with table reads in place of per-call trigonometry. The
 * table is built once, on the first lookup, and serves both sine and cosine; the rotation
 * multiplies the three turns out by hand, and the translating variant then fills the fourth row.
 */
#include "engine/render/ByteAngle.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

std::array<float, kSineTableSize> BuildSineTable()
{
    std::array<float, kSineTableSize> table {};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double radians = 2.0 * std::numbers::pi * (static_cast<double>(i) - 128.0) / 256.0;
        // Rounding clears residue such as the 1.2e-16 that sin(pi) gives in double, so quarter
        // turns come out as exactly 0, 1 or -1.
        table[i] = static_cast<float>(std::round(std::sin(radians) * 1e6) / 1e6);
    }
    return table;
}

int Signed(std::uint8_t angle)
{
    return static_cast<std::int8_t>(angle);
}

} // namespace

const std::array<float, kSineTableSize>& SineTable()
{
    static const std::array<float, kSineTableSize> table = BuildSineTable();
    return table;
}

float ByteAngleSine(std::uint8_t angle)
{
    // Angle 192 reads as -64 and lands on entry 64, sin(-pi/2) = -1.
    return SineTable()[static_cast<std::size_t>(Signed(angle) + 128)];
}

float ByteAngleCosine(std::uint8_t angle)
{
    // The highest index is 127 + 192 = 319, which is why the table has 320 entries rather than
    // 256.
    return SineTable()[static_cast<std::size_t>(Signed(angle) + 192)];
}

void RotationMatrixFromByteAngles(Matrix& out, const std::array<std::uint8_t, 3>& angles)
{
    out.SetIdentity();
    // A zero angle has sine 0 and cosine 1 without a table read; the products below then reduce
    // to the shortcut of each combination of zero and non-zero angles.
    float s0 = 0.0f, c0 = 1.0f, s1 = 0.0f, c1 = 1.0f, s2 = 0.0f, c2 = 1.0f;
    if (angles[0] != 0) {
        s0 = ByteAngleSine(angles[0]);
        c0 = ByteAngleCosine(angles[0]);
    }
    if (angles[1] != 0) {
        s1 = ByteAngleSine(angles[1]);
        c1 = ByteAngleCosine(angles[1]);
    }
    if (angles[2] != 0) {
        s2 = ByteAngleSine(angles[2]);
        c2 = ByteAngleCosine(angles[2]);
    }
    // Returning here leaves the identity as set; the products would write negative zeros, as in
    // -c2 * s0.
    if (angles[0] == 0 && angles[1] == 0 && angles[2] == 0)
        return;
    out[0] = { c1 * c0, c1 * s0, s1, 0.0f };
    out[1] = { -c2 * s0 - s2 * s1 * c0, c2 * c0 - s2 * s1 * s0, s2 * c1, 0.0f };
    out[2] = { s2 * s0 - c2 * s1 * c0, -s2 * c0 - c2 * s1 * s0, c2 * c1, 0.0f };
}

void RotateTranslateByteAngles(
    Matrix& out, const std::array<std::uint8_t, 3>& angles, const std::array<float, 3>& position)
{
    // This call resets the whole matrix, so the position row must be written after it.
    RotationMatrixFromByteAngles(out, angles);
    out[3] = { position[0], position[1], position[2], 1.0f };
}

} // namespace engine
