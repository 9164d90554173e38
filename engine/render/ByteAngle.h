#pragma once

#include "engine/render/Matrix.h"

#include <array>
#include <cstdint>

namespace engine {

// Byte angles: 256 units to a turn, read as signed (-128 to 127) by the table lookups.
inline constexpr std::size_t kSineTableSize = 320;

// Entry i is sin(2 pi (i - 128) / 256) rounded to six decimals: the sine of a signed byte angle a
// is entry a + 128, its cosine entry a + 192.
const std::array<float, kSineTableSize>& SineTable();

float ByteAngleSine(std::uint8_t angle);
float ByteAngleCosine(std::uint8_t angle);

// Angle 0 turns about z, angle 1 about y, angle 2 about x; the matrix starts as the identity and
// only its upper 3 x 3 block changes. Zero angles are not looked up.
void RotationMatrixFromByteAngles(Matrix& out, const std::array<std::uint8_t, 3>& angles);
// The rotation, then the fourth row (x, y, z, 1).
void RotateTranslateByteAngles(
    Matrix& out, const std::array<std::uint8_t, 3>& angles, const std::array<float, 3>& position);

} // namespace engine
