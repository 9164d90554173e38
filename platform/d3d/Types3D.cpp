/*
 * Multiplies matrices row by column into a separate result, so a caller may assign the product
 * back to either operand.
 */
#include "platform/d3d/Types3D.h"

namespace platform {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column]
                + a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
    return out;
}

} // namespace platform
